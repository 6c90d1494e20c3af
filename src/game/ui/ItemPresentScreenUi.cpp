/*
 * Grants an item and shows it, then waits for one of two buttons to close the screen. Init does
 * the granting through the item's own manager before it sets the icon and starts the delayed hint.
 * The two buttons differ in the flags they pass to Show, and the OK button also runs
 * returnCallback when one is set.
 */
#include "game/ui/ItemPresentScreenUi.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/ui/Image.hpp"
#include "game/audio/AudioManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/profile/EquipmentItemManager.hpp"
#include "game/profile/ItemData.hpp"
#include "game/ui/ButtonBinding.hpp"

namespace game {

void ItemPresentScreenUi::Awake() {
  BindClick<&ItemPresentScreenUi::_OnContinuePressed>(continueButton, this);
  BindClick<&ItemPresentScreenUi::OnOkButtonClicked>(okButton, this);
}

void ItemPresentScreenUi::Init(const ItemData* item) {
  Show(true, false);
  // Without an item the screen still opens, but nothing is granted and no hint is started.
  if (!item) return;
  GameManager* gm = GameManager::Instance;
  if (auto* manager = dynamic_cast<EquipmentItemManager*>(item->ItemManager()); manager && gm) {
    if (!manager->Owns(item->id)) {
      // Credited first, then charged by the unlock: the gift costs nothing.
      gm->playerData.ChangeCurrencyBalance_Command(item->cost, 1);
      manager->UnlockItem(item->id, false);
    }
    manager->EquipItem(item->id);
  }
  if (mainIcon) mainIcon->sprite = item->icon;
  // Ends a hint wait left from an earlier Init, which would otherwise reveal the hint before the
  // new delay is over.
  StopAllRoutines();
  StartRoutine(IShowHint());
}

engine::Routine ItemPresentScreenUi::IShowHint() {
  if (tapToContinue) tapToContinue->SetActive(false);
  co_await engine::WaitSeconds(kHintDelay);
  if (tapToContinue) tapToContinue->SetActive(true);
}

void ItemPresentScreenUi::_OnContinuePressed() {
  AudioManager::PlayButtonClick();
  Show(false, false);
}

void ItemPresentScreenUi::OnOkButtonClicked() {
  AudioManager::PlayButtonClick();
  Show(false, true);
  if (returnCallback) returnCallback();
}

void ItemPresentScreenUi::Fields(engine::FieldVisitor& v) {
  BaseScreenUi::Fields(v);
  v("mainIcon", mainIcon);
  v("tapToContinue", tapToContinue);
  v("continueButton", continueButton);
  v("okButton", okButton);
}

}  // namespace game
