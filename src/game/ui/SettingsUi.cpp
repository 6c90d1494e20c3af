#include "game/ui/SettingsUi.hpp"

#include "game/audio/AudioManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/ui/ButtonBinding.hpp"

namespace game {

void SettingsUi::Awake() {
  BindClick(closeButton, this, &SettingsUi::_OnClose);
  BindClick(tutorialButton, this, &SettingsUi::_OnPlayTutorialCLicked);
}

void SettingsUi::_OnClose() {
  AudioManager::PlayButtonClick();
  Show(false, true);
}

void SettingsUi::_OnPlayTutorialCLicked() {
  Show(false);
  AudioManager::PlayButtonClick();
  if (GameManager* gm = GameManager::Instance) gm->StartTutorialLevel();
}

void SettingsUi::Fields(engine::FieldVisitor& v) {
  BaseScreenUi::Fields(v);
  v("closeButton", closeButton);
  v("tutorialButton", tutorialButton);
}

}  // namespace game
