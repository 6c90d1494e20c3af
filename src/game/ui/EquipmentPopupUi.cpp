/*
 * Runs the pop-up of a single item: Init reads its state, fills the controls and shows the screen,
 * and the button handlers act on the item Init stored. Two managers take part: the item's own
 * answers for ownership, affordability and unlocking, while the game's one equips and unequips.
 * Equipping and unequipping start the closing fade before raising their delegates; buying runs
 * Init again to redraw the open pop-up.
 */
#include "game/ui/EquipmentPopupUi.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "game/audio/AudioManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/profile/EquipmentItemData.hpp"
#include "game/profile/EquipmentItemManager.hpp"
#include "game/ui/ButtonBinding.hpp"
#include "game/ui/CurrencyContainerUi.hpp"
#include "game/ui/EquipmentButton.hpp"
#include "game/ui/GameUi.hpp"

namespace game {
namespace {

EquipmentItemManager* GameEquipment() {
  GameManager* gm = GameManager::Instance;
  return gm ? gm->equipmentManager.get() : nullptr;
}

// The equip and unequip fields hold scene objects, so their Button is looked up here. An empty
// result is fine, as BindClick ignores it.
engine::Ref<engine::Button> ButtonOn(const engine::Ref<engine::SceneObject>& o) {
  return engine::Ref<engine::Button>(o ? o->GetComponent<engine::Button>() : nullptr);
}

}  // namespace

void EquipmentPopupUi::Awake() {
  BindClick<&EquipmentPopupUi::_OnCloseClicked>(closeButton, this);
  BindClick<&EquipmentPopupUi::_OnEquipClicked>(ButtonOn(equipButton), this);
  BindClick<&EquipmentPopupUi::_OnUnequipClicked>(ButtonOn(unequipButton), this);
  BindClick<&EquipmentPopupUi::_OnUpgradeClicked>(buyButton, this);
}

std::string EquipmentPopupUi::Mask(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // Continuation bytes have the form 10xxxxxx. "é" is C3 A9: C3 writes one "?" and A9 is
    // skipped, so "é b" becomes "? ?".
    if ((byte & 0xC0) == 0x80) continue;  // the rest of a character already masked
    out += byte == ' ' ? ' ' : '?';
  }
  return out;
}

void EquipmentPopupUi::Init(const EquipmentItemData* equipment) {
  equipmentData_ = equipment;
  // The cast gives null for a manager of another kind, and Init then returns before touching a
  // control or showing the screen. The stored pointers are replaced even so, which keeps the
  // handlers off the previous item.
  equipmentManager_ = equipment ? dynamic_cast<EquipmentItemManager*>(equipment->ItemManager()) : nullptr;
  EquipmentItemManager* game = GameEquipment();
  if (!equipment || !equipmentManager_) return;
  // Without a game manager the item counts as not worn, so an owned one offers Equip.
  const bool equipped = game && game->IsEquipped(equipment->id);
  const bool owned = equipmentManager_->Owns(equipment->id);
  const bool affordable = equipmentManager_->CanAfford(equipment->id);

  if (buyButton) {
    buyButton->gameObject().SetActive(!owned);
    buyButton->interactable = affordable;
  }
  if (buyText) {
    buyText->text = equipment->cost.ToString();
    buyText->color = affordable ? kAffordableColor : kTooExpensiveColor;
  }
  if (equipButton) equipButton->SetActive(owned && !equipped);
  if (unequipButton) unequipButton->SetActive(owned && equipped && equipment->Category != EquipmentCategory::BOW);

  if (equipmentIcon) equipmentIcon->Init(equipment);
  if (equipmentName) equipmentName->text = owned ? equipment->prettyName : Mask(equipment->prettyName);
  if (equipmentDescription)
    equipmentDescription->text = owned ? equipment->description : Mask(equipment->description);
  // On a pop-up that is already open, as after a purchase, no new fade starts, but OnOpen and its
  // subscribers run again.
  Show(true, true);
}

void EquipmentPopupUi::_OnCloseClicked() {
  AudioManager::PlayButtonClick();
  Show(false, true);
}

void EquipmentPopupUi::_OnEquipClicked() {
  AudioManager::PlayButtonClick();
  if (EquipmentItemManager* game = GameEquipment(); game && equipmentData_) game->EquipItem(equipmentData_->id);
  Show(false, true);
  // Raised after the equip call, so subscribers that redraw do so once it has been made.
  Raise(OnEquippedDelegate);
}

void EquipmentPopupUi::_OnUnequipClicked() {
  AudioManager::PlayButtonClick();
  if (EquipmentItemManager* game = GameEquipment(); game && equipmentData_) game->UnequipItem(equipmentData_->id);
  Show(false, true);
  Raise(OnUnequippedDelegate);
}

void EquipmentPopupUi::_OnUpgradeClicked() {
  AudioManager::PlayPurchase();
  if (purchaseParticle) purchaseParticle->Play();
  if (!equipmentData_ || !equipmentManager_) return;
  // Held in a local so the steps below stay on one item even if a call among them changes
  // equipmentData_.
  const EquipmentItemData* item = equipmentData_;
  equipmentManager_->UnlockItem(item->id, false);
  if (EquipmentItemManager* game = GameEquipment()) game->EquipItem(item->id);
  // Comes after the unlock, so the counter runs to the balance the profile holds by then.
  if (gameUi)
    if (CurrencyContainerUi* coins = gameUi->coinContainerUi()) coins->AutoUpdate(true);
  // Has to follow the unlock and the equip, because Init reads both states to choose the buttons
  // and to decide whether the texts are masked.
  Init(item);
  Raise(OnUpgradedDelegate);
}

void EquipmentPopupUi::Raise(const std::vector<VoidDelegate>& list) {
  // Subscribers may add or remove delegates while being called; the copy keeps the loop valid.
  const std::vector<VoidDelegate> copy = list;
  for (const auto& cb : copy)
    if (cb) cb();
}

void EquipmentPopupUi::Fields(engine::FieldVisitor& v) {
  BaseScreenUi::Fields(v);
  v("equipmentName", equipmentName);
  v("equipmentDescription", equipmentDescription);
  v("equipmentIcon", equipmentIcon);
  v("equipButton", equipButton);
  v("unequipButton", unequipButton);
  v("buyButton", buyButton);
  v("buyText", buyText);
  v("purchaseParticle", purchaseParticle);
  v("closeButton", closeButton);
}

}  // namespace game
