#include "game/ui/LevelCompleteUi.hpp"

#include <string>

#include "engine/ui/Label.hpp"
#include "game/flow/GameManager.hpp"
#include "game/localization/LocManager.hpp"
#include "game/ui/ButtonBinding.hpp"

namespace game {

void LevelCompleteUi::Awake() { BindClick(continueButton, this, &LevelCompleteUi::_OnContinuePressed); }

void LevelCompleteUi::OnOpen() {
  if (!levelText || !gameManager) return;
  LocManager::UpdateTMP(*levelText);
  // The controller has already counted the finished level: n is its number, 0 the tutorial.
  const int n = gameManager->playerData.LevelProgress - 1;
  levelText->text = n >= 1 ? LocManager::Get("Generic.Level") + " " + std::to_string(n) : std::string();
}

void LevelCompleteUi::_OnContinuePressed() {
  if (GameManager* gm = GameManager::Instance) gm->ReturnToMainMenuButtonPressed();
}

void LevelCompleteUi::Fields(engine::FieldVisitor& v) {
  BaseScreenUi::Fields(v);
  v("levelText", levelText);
  v("continueButton", continueButton);
}

}  // namespace game
