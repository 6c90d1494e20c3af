#pragma once
// The settings screen: for now closing it and replaying the tutorial (the toggles come with the
// menu screens).
#include "game/ui/BaseScreenUi.hpp"

namespace engine {
class Button;
}

namespace game {

class SettingsUi : public BaseScreenUi {
 public:
  ENGINE_COMPONENT(SettingsUi)

  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Button> tutorialButton;

  void _OnClose();
  void _OnPlayTutorialCLicked();

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
