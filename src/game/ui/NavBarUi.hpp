#pragma once
// The navigation bar between the menu screens (its tabs come with the menu screens).
#include "game/ui/BaseScreenUi.hpp"

namespace game {

class NavBarUi : public BaseScreenUi {
 public:
  ENGINE_COMPONENT(NavBarUi)
};

}  // namespace game
