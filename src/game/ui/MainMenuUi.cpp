/*
 * Connects the main menu's buttons to the rest of the game and keeps its level line current. Awake
 * binds the clicks once, while OnOpen rewrites the level text whenever the screen opens. The
 * handlers hold little logic: they pass the request to the game manager, a sibling screen, the
 * application or the scene loader.
 */
#include "game/ui/MainMenuUi.hpp"

#include <string>

#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/ui/Label.hpp"
#include "game/audio/AudioManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/localization/LocManager.hpp"
#include "game/ui/ButtonBinding.hpp"
#include "game/ui/CurrencyContainerUi.hpp"
#include "game/ui/GameUi.hpp"
#include "game/ui/NavBarUi.hpp"
#include "game/ui/SettingsUi.hpp"

namespace game {

bool MainMenuUi::OffersQuit() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return true;
#endif
}

void MainMenuUi::Awake() {
  BindClick<&MainMenuUi::_OnPlayPressed>(playButton, this);
  BindClick<&MainMenuUi::_OnSettingsPressed>(settingsButton, this);
  BindClick<&MainMenuUi::_ShowEquipment>(equipmentButton, this);
  BindClick<&MainMenuUi::_OnQuitPressed>(quitButton, this);
  // The build decides at compile time; the button is hidden rather than left out, so the same
  // layout serves both builds.
  if (quitButton && !OffersQuit()) quitButton->gameObject().SetActive(false);
  BindClick<&MainMenuUi::_OnFreeRoamPressed>(freeRoamButton, this);
  if (freeRoamButton && !OffersQuit()) freeRoamButton->gameObject().SetActive(false);
}

void MainMenuUi::OnOpen() {
  if (!levelText || !gameManager) return;
  LocManager::UpdateTMP(*levelText);
  // Progress is shown as it stands, without the subtraction LevelCompleteUi makes: this is the
  // level to play next, not the one just finished.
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

void MainMenuUi::_OnPlayDebugLevelClicked(const std::string& levelName) {
  AudioManager::PlayButtonClick();
  if (GameManager* gm = GameManager::Instance) gm->PlayDebugLevel(levelName);
}

void MainMenuUi::_ShowEquipment() {
  if (!gameUi) return;
  // Goes through the bar's own handler, so this button and the equipment tab share one path.
  if (NavBarUi* nav = gameUi->navBarUi()) nav->_OnEquipmentClicked();
}

void MainMenuUi::_OnQuitPressed() {
  AudioManager::PlayButtonClick();
  engine::Application::Quit(0);
}

void MainMenuUi::_OnFreeRoamPressed() {
  AudioManager::PlayButtonClick();
  if (gameUi) {
    // The casts give the braced list a single element type, since the three getters return
    // different classes. A missing screen stays null and is skipped in the loop.
    for (BaseScreenUi* screen : {static_cast<BaseScreenUi*>(gameUi->mainMenuUi()),
                                 static_cast<BaseScreenUi*>(gameUi->coinContainerUi()),
                                 static_cast<BaseScreenUi*>(gameUi->navBarUi())})
      if (screen) screen->Show(false);
  }
  // Outside the gameUi check, so the scene loads even when there are no screens to hide.
  engine::Engine::Get().scenes().LoadScene("FreeRoam");
}

void MainMenuUi::Fields(engine::FieldVisitor& v) {
  BaseScreenUi::Fields(v);
  v("levelText", levelText);
  v("playButton", playButton);
  v("settingsButton", settingsButton);
  v("equipmentButton", equipmentButton);
  v("quitButton", quitButton);
  v("freeRoamButton", freeRoamButton);
}

}  // namespace game
