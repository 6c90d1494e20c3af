#pragma once
// The tutorial screen (its steps and texts come with the tutorial).
#include "game/ui/BaseScreenUi.hpp"

namespace game {

class TutorialUi : public BaseScreenUi {
 public:
  ENGINE_COMPONENT(TutorialUi)
};

}  // namespace game
