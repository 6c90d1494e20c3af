// The equipment screens on the real templates: the grid and slots, the pop-up's states and its
// buy / equip / unequip buttons, and the free item presentation.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "game/support/EquipmentWorld.hpp"
#include "game/ui/EquipmentButton.hpp"
#include "game/ui/EquipmentPopupUi.hpp"
#include "game/ui/EquipmentUi.hpp"
#include "game/ui/ItemPresentScreenUi.hpp"
#include "game/ui/LevelCompleteUi.hpp"

namespace game {
namespace {

// An empty reference counts as inactive. Just the object's own flag is read, so a hidden parent
// does not make this false.
bool Active(const engine::Ref<engine::SceneObject>& o) { return o && o->activeSelf(); }
bool Active(const engine::Component* c) { return c && c->gameObject().activeSelf(); }

class EquipmentScreens : public ::testing::Test {
 protected:
  // The screens are fetched through gameUi on each call, and gameUi is null until Boot has run, so
  // a test has to boot the world before it uses Popup or Screen.
  EquipmentPopupUi* Popup() { return world.gameUi->equipmentPopupUi(); }
  EquipmentUi* Screen() { return world.gameUi->equipmentUi(); }
  void Click(const engine::Ref<engine::SceneObject>& o) { o->GetComponent<engine::Button>()->Click(); }

  testing_support::EquipmentWorld world;
};

TEST_F(EquipmentScreens, BuyingWearsTheItemAtOnceAndOnlyABowKeepsNoUnequip) {
  for (const char* id : {"hat_top", "bow_long"}) {
    SCOPED_TRACE(id);
    // Each case gets a fresh world with its own balance and items. Its constructor takes over the
    // shared settings and platform bindings and the item library, and its destructor drops them,
    // so the fixture's own world must not be used in this test.
    testing_support::EquipmentWorld w;
    w.Boot(3, 500);
    EquipmentPopupUi* popup = w.gameUi->equipmentPopupUi();
    const EquipmentItemData* item = w.Item(id);
    popup->Init(item);
    ASSERT_TRUE(Active(popup->buyButton.get()));
    popup->buyButton->Click();
    EXPECT_TRUE(w.equipment->Owns(id));
    EXPECT_TRUE(w.equipment->IsEquipped(id));
    EXPECT_EQ(w.equipment->GetEquippedItem(item->Category), item);
    // The hat costs 300 and leaves 200; the bow costs 200 and leaves 300. StoredCoins loads the
    // player data anew, so the next check shows that the purchase was also saved.
    EXPECT_EQ(w.Coins(), 500 - item->cost.Amount);
    EXPECT_EQ(w.StoredCoins(), 500 - item->cost.Amount);
    EXPECT_TRUE(Active(popup)) << "the pop-up stays open on the bought item";
    EXPECT_FALSE(Active(popup->buyButton.get()));
    EXPECT_FALSE(Active(popup->equipButton));
    // A bought hat can be taken off again, but a bow can only be replaced by another bow.
    EXPECT_EQ(Active(popup->unequipButton), item->Category != EquipmentCategory::BOW);
    EXPECT_EQ(popup->equipmentName->text, item->prettyName);
  }
}

TEST_F(EquipmentScreens, AnItemNotOwnedIsMaskedAndItsPriceRedWhileTooDear) {
  // With 200 coins the hat at 300 and the vest at 250 are out of reach, while the glove at 100 can
  // be bought.
  world.Boot(3, 200);
  struct Case {
    const char* id;
    bool affordable;
  };
  for (const Case c : {Case{"hat_top", false}, Case{"vest", false}, Case{"glove", true}}) {
    SCOPED_TRACE(c.id);
    Popup()->Init(world.Item(c.id));
    const std::string name = Popup()->equipmentName->text;
    // Comparing sizes in bytes works here because these names are plain ASCII.
    EXPECT_EQ(name.size(), world.Item(c.id)->prettyName.size());
    EXPECT_EQ(name.find_first_not_of("? "), std::string::npos) << name;
    EXPECT_EQ(name[4], ' ');  // "Nice ...": word lengths stay visible
    // "Worn by the best." keeps its spaces, and the full stop is masked like a letter, which makes
    // the last group five marks long.
    EXPECT_EQ(Popup()->equipmentDescription->text, "???? ?? ??? ?????");
    EXPECT_EQ(Popup()->buyText->color, c.affordable ? EquipmentPopupUi::kAffordableColor
                                                    : EquipmentPopupUi::kTooExpensiveColor);
    EXPECT_EQ(Popup()->buyButton->interactable, c.affordable);
    EXPECT_NE(Popup()->buyText->text.find(std::to_string(world.Item(c.id)->cost.Amount)), std::string::npos);
    EXPECT_FALSE(Active(Popup()->equipButton));
    EXPECT_FALSE(Active(Popup()->unequipButton));
    EXPECT_TRUE(Active(Popup()->equipmentIcon->questionMark));
    EXPECT_FALSE(Active(Popup()->equipmentIcon->mainIcon.get()));
  }
  // The accented letters take two bytes each, so masking by bytes would give groups of 6, 2 and 4
  // marks instead of 4, 1 and 4.
  EXPECT_EQ(EquipmentPopupUi::Mask("Épée à deux"), "???? ? ????");  // characters, not bytes
}

TEST_F(EquipmentScreens, EquipAndUnequipGoThroughTheManagerAndRedrawTheSlots) {
  world.Boot(3, 0);
  // Unlocking makes the item owned without wearing it, which is the state that offers the equip
  // button.
  world.equipment->UnlockItem("hat_top", true);
  Screen()->Show(true);
  Popup()->Init(world.Item("hat_top"));
  EXPECT_TRUE(Active(Popup()->equipButton));
  EXPECT_FALSE(Active(Popup()->unequipButton));
  Click(Popup()->equipButton);
  EXPECT_EQ(world.equipment->GetEquippedItem(EquipmentCategory::HAT), world.Item("hat_top"));
  // The screen was shown before the click and is not shown again, so the slot must have been
  // redrawn by the change of equipment itself.
  EXPECT_EQ(Screen()->hatButton->EquipmentData(), world.Item("hat_top"));
  EXPECT_TRUE(Active(Screen()->hatButton->mainIcon.get()));

  // Init is called again so that the pop-up's buttons follow the new state before unequip is
  // clicked.
  Popup()->Init(world.Item("hat_top"));
  Click(Popup()->unequipButton);
  EXPECT_EQ(world.equipment->GetEquippedItem(EquipmentCategory::HAT), nullptr);
  EXPECT_EQ(Screen()->hatButton->EquipmentData(), nullptr);
  EXPECT_FALSE(Active(Screen()->hatButton->mainIcon.get()));

  // The worn default bow offers neither equip nor unequip: the slot is never emptied.
  Popup()->Init(world.Item("bow_default"));
  EXPECT_FALSE(Active(Popup()->equipButton));
  EXPECT_FALSE(Active(Popup()->unequipButton));
  EXPECT_FALSE(Active(Popup()->buyButton.get()));
}

TEST_F(EquipmentScreens, TheGridShowsEveryItemAndReusesItsButtonsOnEachOpen) {
  world.Boot(3, 0);
  Screen()->Show(true);
  const size_t n = std::size(testing_support::EquipmentWorld::kItems);
  ASSERT_EQ(Screen()->equipmentButtons.size(), n);
  // Sets of addresses compare the identity of the buttons and ignore their order, so rebuilt
  // buttons would show up as different.
  std::set<const EquipmentButton*> first;
  for (const auto& b : Screen()->equipmentButtons) first.insert(b.get());
  for (int i = 0; i < 3; ++i) {
    Screen()->Show(false);
    Screen()->Show(true);
  }
  std::set<const EquipmentButton*> again;
  for (const auto& b : Screen()->equipmentButtons) again.insert(b.get());
  EXPECT_EQ(again, first);
  // Four openings that each built new buttons would leave 32 children here instead of 8.
  EXPECT_EQ(world.gameUi->equipmentUi()->equipmentButtonsContainer->childCount(), static_cast<int>(n));
  // Owned items show their icon, the others a question mark.
  for (const auto& b : Screen()->equipmentButtons) {
    SCOPED_TRACE(b->EquipmentData()->id);
    const bool owned = world.equipment->Owns(b->EquipmentData()->id);
    EXPECT_EQ(Active(b->mainIcon.get()), owned);
    EXPECT_EQ(Active(b->questionMark), !owned);
  }
  // A grid button opens the pop-up on its item.
  Screen()->equipmentButtons[2]->_OnClick();
  EXPECT_TRUE(Active(Popup()));
  EXPECT_EQ(Popup()->equipmentData(), Screen()->equipmentButtons[2]->EquipmentData());
}

TEST_F(EquipmentScreens, PresentingAnItemGivesItFreeAndWearsIt) {
  // Both runs must end alike: owning the hat beforehand neither changes the balance nor keeps it
  // from being worn.
  for (bool ownedBefore : {false, true}) {
    SCOPED_TRACE(ownedBefore ? "owned" : "new");
    testing_support::EquipmentWorld w;
    w.Boot(3, 40);  // less than the item's price
    if (ownedBefore) w.equipment->UnlockItem("hat_top", true);
    ItemPresentScreenUi* present = w.gameUi->itemPresentScreenUi();
    present->Init(w.Item("hat_top"));
    EXPECT_TRUE(Active(present));
    EXPECT_EQ(w.Coins(), 40);
    EXPECT_EQ(w.StoredCoins(), 40);
    EXPECT_TRUE(w.equipment->Owns("hat_top"));
    EXPECT_EQ(w.equipment->GetEquippedItem(EquipmentCategory::HAT), w.Item("hat_top"));
    // The sprite name is the item's id with "item_" in front.
    EXPECT_EQ(present->mainIcon->sprite.name, "item_hat_top");
    EXPECT_FALSE(Active(present->tapToContinue));
    // The prompt is hidden at first and must have appeared after 1.1 s; the continue button is
    // clicked only then.
    w.w.Seconds(1.1f);
    EXPECT_TRUE(Active(present->tapToContinue));
    present->continueButton->Click();
    EXPECT_FALSE(Active(present));
  }
}

TEST_F(EquipmentScreens, FinishingTheTutorialPresentsTheFreeCap) {
  // Progress 0 starts the game in the tutorial, and the extra half second gives the level time to
  // settle before it is completed.
  GameManager* gm = world.Boot(0, 0);
  world.w.Seconds(0.5f);
  gm->OnLevelCompleted();
  LevelCompleteUi* complete = world.gameUi->levelCompleteUi();
  EXPECT_TRUE(Active(complete));
  EXPECT_EQ(complete->levelText->text, "");
  ItemPresentScreenUi* present = world.gameUi->itemPresentScreenUi();
  EXPECT_TRUE(Active(present));
  EXPECT_EQ(world.equipment->GetEquippedItem(EquipmentCategory::HAT), world.Item("hat_cap"));
  // The cap has a price of 150, so an unchanged balance of 0 shows that it was given, not sold.
  EXPECT_EQ(world.Coins(), 0);
  // Drawn over the level-complete screen.
  EXPECT_GT(present->transform().GetSiblingIndex(), complete->transform().GetSiblingIndex());
}

}  // namespace
}  // namespace game
