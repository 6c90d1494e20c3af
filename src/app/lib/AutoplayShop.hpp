#pragma once
// The built-in player's shopping between levels. In the menu, once the balance covers an item it
// does not own, it opens the equipment screen, presses the cheapest such item, buys it (which
// wears it), closes the pop-up and goes back to the main menu; on the screen that presents a
// free item it taps to continue. It presses buttons like a person, through the autoplayer's
// pointer path, and only reads the game.
//
// It also keeps the run's coin account: the coins picked up in every level that ended on a
// result screen (a level left through the menu button forfeits its coins), the balance, and the
// items it bought.
#include <string>

#include "engine/core/Ref.hpp"

namespace engine {
class Button;
}

namespace game {
class EquipmentItemData;
class EquipmentPopupUi;
class EquipmentUi;
class GameOverUi;
class ItemPresentScreenUi;
class LevelCompleteUi;
class MainMenuUi;
}  // namespace game

namespace app {

class AutoplayShop {
 public:
  /// A result screen has just appeared: its level's coins count as picked.
  void LevelEnded();
  /// The free item's "tap to continue" while it is shown over a result screen; else null.
  engine::Button* PresentScreenButton();
  /// In the menu: the next button to press for shopping, or null to go on as without it.
  engine::Button* ShopButton();

  int coinsPicked() const { return coinsPicked_; }
  int itemsBought() const { return itemsBought_; }
  /// "autoplay: coins picked P, balance B, items bought K".
  std::string SummaryLine() const;

 private:
  void FindScreens();
  /// The cheapest item not owned that the balance covers; null when there is none.
  static const game::EquipmentItemData* Wanted();

  int coinsPicked_ = 0;
  int itemsBought_ = 0;
  int searchIn_ = 0;
  std::string buying_;  // the item whose buy button was pressed last, until it is owned

  engine::Ref<game::MainMenuUi> menu_;
  engine::Ref<game::EquipmentUi> equipment_;
  engine::Ref<game::EquipmentPopupUi> popup_;
  engine::Ref<game::ItemPresentScreenUi> present_;
  engine::Ref<game::LevelCompleteUi> levelComplete_;
  engine::Ref<game::GameOverUi> gameOver_;
};

}  // namespace app
