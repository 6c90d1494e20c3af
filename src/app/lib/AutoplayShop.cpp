/*
 * Decides which button the shopping needs next, working from whatever screen is up rather than
 * from a stored step. ShopButton first books a finished purchase, then handles the pop-up, the
 * equipment screen and the main menu in that order, with Wanted choosing the goal afresh on each
 * call. The screen references are shared by both button queries and filled by FindScreens.
 */
#include "app/lib/AutoplayShop.hpp"

#include <cstdio>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/profile/EquipmentItemData.hpp"
#include "game/profile/EquipmentItemManager.hpp"
#include "game/ui/EquipmentButton.hpp"
#include "game/ui/EquipmentPopupUi.hpp"
#include "game/ui/EquipmentUi.hpp"
#include "game/ui/GameOverUi.hpp"
#include "game/ui/ItemPresentScreenUi.hpp"
#include "game/ui/LevelCompleteUi.hpp"
#include "game/ui/MainMenuUi.hpp"

namespace app {
namespace {

bool Visible(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }
bool Settled(const game::BaseScreenUi* s) { return Visible(s) && !s->fading(); }

engine::Button* IfPressable(engine::Button* b) { return Visible(b) && b->IsInteractable() ? b : nullptr; }

template <class T>
void Refind(engine::Ref<T>& ref) {
  if (!ref) ref = engine::Engine::Get().FindObjectOfType<T>(true);
}

game::EquipmentItemManager* Equipment() {
  game::GameManager* gm = game::GameManager::Instance;
  return gm ? gm->equipmentManager.get() : nullptr;
}

}  // namespace

void AutoplayShop::LevelEnded() {
  // Adds on every call, so it must be called once per result screen or the coins count twice.
  if (game::GameManager* gm = game::GameManager::Instance) coinsPicked_ += gm->postgameData.coinsCollected;
}

std::string AutoplayShop::SummaryLine() const {
  const game::GameManager* gm = game::GameManager::Instance;
  // The fixed text takes 48 characters and three ints at most 11 each, so the longest line, 81
  // characters, fits.
  char buf[112];
  std::snprintf(buf, sizeof(buf), "autoplay: coins picked %d, balance %d, items bought %d", coinsPicked_,
                gm ? gm->playerData.GetCurrencyAmount("Coins") : 0, itemsBought_);
  return buf;
}

const game::EquipmentItemData* AutoplayShop::Wanted() {
  const game::EquipmentItemManager* manager = Equipment();
  if (!manager) return nullptr;
  const game::EquipmentItemData* best = nullptr;
  for (const game::ItemData* item : manager->GetAllItems()) {
    const auto* e = dynamic_cast<const game::EquipmentItemData*>(item);
    if (!e || manager->Owns(e->id) || !manager->CanAfford(e->id)) continue;
    // The strict comparison keeps the first of equally priced items. With a balance of 400 and
    // items at 500 and 300, the first has already been dropped by CanAfford and the second wins.
    if (!best || e->cost.Amount < best->cost.Amount) best = e;
  }
  return best;
}

void AutoplayShop::FindScreens() {
  // Screens are made on first use and then stay; a search is a pass over every component, so
  // missing ones are looked for every half second only (twice a frame: both queries search).
  if (searchIn_-- > 0) return;
  // The counter starts at 0, so the first call searches; the next 60 calls then return at once.
  searchIn_ = 60;
  Refind(menu_);
  Refind(equipment_);
  Refind(popup_);
  Refind(present_);
  Refind(levelComplete_);
  Refind(gameOver_);
}

engine::Button* AutoplayShop::PresentScreenButton() {
  FindScreens();
  return Settled(present_.get()) ? IfPressable(present_->continueButton.get()) : nullptr;
}

engine::Button* AutoplayShop::ShopButton() {
  FindScreens();
  game::EquipmentItemManager* manager = Equipment();
  // Comes before the early returns so that a purchase is counted whatever screen is up. Clearing
  // the id keeps it from being counted again.
  if (!buying_.empty() && manager && manager->Owns(buying_)) {
    ++itemsBought_;
    buying_.clear();
  }
  if (game::LevelManager::Instance || Visible(levelComplete_.get()) || Visible(gameOver_.get()) || !manager)
    return nullptr;

  const game::EquipmentItemData* wanted = Wanted();
  if (Settled(popup_.get())) {
    const game::EquipmentItemData* shown = popup_->equipmentData();
    if (wanted && shown == wanted)
      if (engine::Button* b = IfPressable(popup_->buyButton.get())) {
        // Noted when the button is handed out, not when the sale goes through; the count waits
        // until the manager reports the item as owned.
        buying_ = wanted->id;
        return b;
      }
    // Reached after a purchase too: the owned item is no longer wanted, so the pop-up showing it
    // gets closed. The same happens when the buy button cannot be pressed.
    return IfPressable(popup_->closeButton.get());
  }
  if (Visible(popup_.get())) return nullptr;  // still fading
  if (Settled(equipment_.get())) {
    if (wanted)
      for (const engine::Ref<game::EquipmentButton>& b : equipment_->equipmentButtons)
        if (b && b->EquipmentData() == wanted)
          if (engine::Button* button = IfPressable(b->gameObject().GetComponent<engine::Button>())) return button;
    // The way back when nothing is wanted, or when no pressable button on this screen carries the
    // wanted item.
    return IfPressable(equipment_->returnButton.get());
  }
  if (wanted && Settled(menu_.get())) return IfPressable(menu_->equipmentButton.get());
  return nullptr;
}

}  // namespace app
