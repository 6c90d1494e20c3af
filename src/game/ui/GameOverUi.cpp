#include "game/ui/GameOverUi.hpp"

#include "game/flow/GameManager.hpp"
#include "game/ui/ButtonBinding.hpp"

namespace game {

void GameOverUi::Awake() { BindClick(continueButton, this, &GameOverUi::_OnContinuePressed); }

void GameOverUi::_OnContinuePressed() {
  if (GameManager* gm = GameManager::Instance) gm->ReturnToMainMenuButtonPressed();
}

void GameOverUi::Fields(engine::FieldVisitor& v) {
  BaseScreenUi::Fields(v);
  v("continueButton", continueButton);
}

}  // namespace game
