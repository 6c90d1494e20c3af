#pragma once
// The equipment screen (its slots and item lists come with the equipment).
#include "game/ui/BaseScreenUi.hpp"

namespace game {

class EquipmentUi : public BaseScreenUi {
 public:
  ENGINE_COMPONENT(EquipmentUi)
};

}  // namespace game
