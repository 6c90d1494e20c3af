/*
 * Fills the game-over screen from the game manager's postgameData when it opens and passes the
 * continue press on to the game manager.
 */
#include "game/ui/GameOverUi.hpp"

#include "engine/ui/Label.hpp"
#include "game/flow/GameManager.hpp"
#include "game/ui/ButtonBinding.hpp"
#include "game/ui/CoinCredit.hpp"
#include "game/ui/GameUi.hpp"
#include "game/ui/RecordsContainer.hpp"

namespace game {

void GameOverUi::Awake() { BindClick<&GameOverUi::_OnContinuePressed>(continueButton, this); }

void GameOverUi::OnOpen() {
  // Both the records and the coin credit read from the manager, so without it the screen opens
  // unfilled.
  if (!gameManager) return;
  if (records) records->AnimateLines(gameManager->postgameData);
  // Asking for the coin container creates it if it does not exist yet.
  CreditCollectedCoins(gameManager->postgameData.coinsCollected, gameManager->playerData, totalCoins.get(),
                       gameUi ? gameUi->coinContainerUi() : nullptr);
}

void GameOverUi::_OnContinuePressed() {
  if (GameManager* gm = GameManager::Instance) gm->ReturnToMainMenuButtonPressed();
}

void GameOverUi::Fields(engine::FieldVisitor& v) {
  BaseScreenUi::Fields(v);
  v("totalCoins", totalCoins);
  v("records", records);
  v("continueButton", continueButton);
}

}  // namespace game
