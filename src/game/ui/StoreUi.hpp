#pragma once
// The store screen: layout only, no behaviour of its own.
#include "game/ui/BaseScreenUi.hpp"

namespace game {

class StoreUi : public BaseScreenUi {
 public:
  ENGINE_COMPONENT(StoreUi)
};

}  // namespace game
