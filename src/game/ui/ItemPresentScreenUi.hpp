#pragma once
// Presents a newly given item (filled by the equipment screens).
#include "game/ui/BaseScreenUi.hpp"

namespace game {

class ItemPresentScreenUi : public BaseScreenUi {
 public:
  ENGINE_COMPONENT(ItemPresentScreenUi)
};

}  // namespace game
