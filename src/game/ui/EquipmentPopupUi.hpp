#pragma once
// The popup of one equipment item (filled by the equipment screens).
#include "game/ui/BaseScreenUi.hpp"

namespace game {

class EquipmentPopupUi : public BaseScreenUi {
 public:
  ENGINE_COMPONENT(EquipmentPopupUi)
};

}  // namespace game
