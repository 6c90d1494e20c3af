#pragma once
// The in-level HUD: for now the button back to the menu (trackers and counters come with the
// level controller).
#include "game/ui/BaseScreenUi.hpp"

namespace engine {
class Button;
}

namespace game {

class HudUi : public BaseScreenUi {
 public:
  ENGINE_COMPONENT(HudUi)

  engine::Ref<engine::Button> backButton;

  void _OnBackPressed();

  void Awake() override;
  /// Esc on a desktop keyboard does what the back button does.
  void Update() override;
  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
