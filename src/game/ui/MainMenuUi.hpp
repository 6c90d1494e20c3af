#pragma once
// The main menu: the level line and the play, settings and equipment buttons.
#include "game/ui/BaseScreenUi.hpp"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace game {

class MainMenuUi : public BaseScreenUi {
 public:
  ENGINE_COMPONENT(MainMenuUi)

  engine::Ref<engine::Label> levelText;
  engine::Ref<engine::Button> playButton;
  engine::Ref<engine::Button> settingsButton;
  engine::Ref<engine::Button> equipmentButton;

  void _OnPlayPressed();
  void _OnSettingsPressed();
  /// As the navigation's equipment tab.
  void _ShowEquipment();

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void OnOpen() override;
};

}  // namespace game
