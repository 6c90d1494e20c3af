#pragma once
// The settings screen: for now the language, replaying the tutorial and closing it (the toggles
// come with the menu screens).
#include "game/ui/BaseScreenUi.hpp"

namespace engine {
class Button;
class Label;
}

namespace game {

class SettingsUi : public BaseScreenUi {
 public:
  ENGINE_COMPONENT(SettingsUi)

  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Button> tutorialButton;
  /// Steps the language through the system's and the six served ones.
  engine::Ref<engine::Button> languageButton;
  engine::Ref<engine::Label> languageText;

  void _OnClose();
  void _OnPlayTutorialCLicked();
  void _OnLanguagePressed();

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void OnOpen() override;

 private:
  void RefreshLanguageLabel();
};

}  // namespace game
