#pragma once
// The upgrades screen: layout only, no behaviour of its own.
#include "game/ui/BaseScreenUi.hpp"

namespace game {

class UpgradesUi : public BaseScreenUi {
 public:
  ENGINE_COMPONENT(UpgradesUi)
};

}  // namespace game
