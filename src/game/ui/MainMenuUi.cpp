#include "game/ui/MainMenuUi.hpp"

#include <string>

#include "engine/ui/Label.hpp"
#include "game/audio/AudioManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/localization/LocManager.hpp"
#include "game/ui/ButtonBinding.hpp"
#include "game/ui/GameUi.hpp"
#include "game/ui/SettingsUi.hpp"

namespace game {

void MainMenuUi::Awake() {
  BindClick(playButton, this, &MainMenuUi::_OnPlayPressed);
  BindClick(settingsButton, this, &MainMenuUi::_OnSettingsPressed);
}

void MainMenuUi::OnOpen() {
  if (!levelText || !gameManager) return;
  LocManager::UpdateTMP(*levelText);
  levelText->text = LocManager::Get("Generic.Level") + " " + std::to_string(gameManager->playerData.LevelProgress);
}

void MainMenuUi::_OnPlayPressed() {
  AudioManager::PlayButtonClick();
  if (GameManager* gm = GameManager::Instance) gm->OnStartButtonPressed();
}

void MainMenuUi::_OnSettingsPressed() {
  AudioManager::PlayButtonClick();
  if (!gameUi) return;
  if (SettingsUi* settings = gameUi->settingsUi()) settings->Show(true, true);
}

void MainMenuUi::Fields(engine::FieldVisitor& v) {
  BaseScreenUi::Fields(v);
  v("levelText", levelText);
  v("playButton", playButton);
  v("settingsButton", settingsButton);
}

}  // namespace game
