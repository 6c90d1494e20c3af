/*
 * Fills the level-complete screen from the finished match each time it opens. OnOpen reads the
 * already advanced progress and the postgame data, writes the level line, starts the records and
 * coin displays, and after the tutorial hands over to the item screen. The continue button returns
 * to the menu through the game manager.
 */
#include "game/ui/LevelCompleteUi.hpp"

#include <string>

#include "engine/ui/Label.hpp"
#include "game/flow/GameManager.hpp"
#include "game/localization/LocManager.hpp"
#include "game/profile/EquipmentItemData.hpp"
#include "game/profile/EquipmentItemManager.hpp"
#include "game/ui/ButtonBinding.hpp"
#include "game/ui/CoinCredit.hpp"
#include "game/ui/GameUi.hpp"
#include "game/ui/ItemPresentScreenUi.hpp"
#include "game/ui/RecordsContainer.hpp"

namespace game {

void LevelCompleteUi::Awake() { BindClick<&LevelCompleteUi::_OnContinuePressed>(continueButton, this); }

void LevelCompleteUi::OnOpen() {
  if (!gameManager) return;
  if (levelText) LocManager::UpdateTMP(*levelText);
  // The controller has already counted the finished level: n is its number, 0 the tutorial.
  const int n = gameManager->playerData.LevelProgress - 1;
  // A LevelProgress of 1 gives n = 0 and an empty line; 4 gives the localized word followed by 3.
  if (levelText) levelText->text = n >= 1 ? LocManager::Get("Generic.Level") + " " + std::to_string(n) : std::string();
  if (records) records->AnimateLines(gameManager->postgameData);
  CreditCollectedCoins(gameManager->postgameData.coinsCollected, gameManager->playerData, totalCoins.get(),
                       gameUi ? gameUi->coinContainerUi() : nullptr);
  // The gift comes last, so an ordinary level can leave here with its records and coins already
  // handled.
  if (n != 0 || !gameUi || !gameManager->equipmentManager) return;
  if (ItemPresentScreenUi* present = gameUi->itemPresentScreenUi())
    present->Init(gameManager->equipmentManager->GetEquipmentItemData(kTutorialRewardItem));
}

void LevelCompleteUi::_OnContinuePressed() {
  if (GameManager* gm = GameManager::Instance) gm->ReturnToMainMenuButtonPressed();
}

void LevelCompleteUi::Fields(engine::FieldVisitor& v) {
  BaseScreenUi::Fields(v);
  v("levelText", levelText);
  v("totalCoins", totalCoins);
  v("records", records);
  v("continueButton", continueButton);
}

}  // namespace game
