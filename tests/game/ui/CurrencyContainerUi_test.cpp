// The coin counter: grouped numbers, the linear count to a new balance, and the reward burst
// (icons from the pool, the floating amount, the delayed count that a later update completes).
#include "game/ui/CurrencyContainerUi.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/ObjectPool.hpp"
#include "engine/ui/Label.hpp"
#include "game/support/SpineWorld.hpp"
#include "game/ui/MenuScreenTemplates.hpp"

namespace game {
namespace {

class CoinCounter : public ::testing::Test {
 protected:
  void SetUp() override {
    gameUi = world.MakeGameUi();
    // The manager wakes inside this call and runs its start-up against gameUi, so the UI root has
    // to exist first.
    gm = world.MakeGameManager(gameUi);
    coins = gameUi->coinContainerUi();
    coins->Show(true);
  }
  const std::string& Text() const { return coins->currencyText->text; }
  int FlyingIcons() {
    int n = 0;
    // Icons that went back to the pool remain as inactive children, so the name alone is not
    // enough to count those in flight.
    for (engine::Transform* child : coins->transform().children())
      n += child->gameObject().name == kCoinFlyIconTemplate && child->gameObject().activeSelf();
    return n;
  }

  testing_support::SpineWorld world;
  GameUi* gameUi = nullptr;
  GameManager* gm = nullptr;
  CurrencyContainerUi* coins = nullptr;
};

// The short form divides by three and rounds down: a gain of 2 gives no icon, a gain of 10 gives
// 3. A loss or an unchanged balance gives none, though the label still shows the signed
// difference.
TEST_F(CoinCounter, RewardsFlyOneIconPerCoinOrAThirdOfThat) {
  struct Case {
    int from, to;
    bool showLess;
    int icons;
    const char* label;
  } const cases[] = {
      {40, 40, false, 0, "+0"}, {50, 20, false, 0, "-30"}, {0, 2, true, 0, "+2"},
      {0, 10, true, 3, "+10"},  {0, 12, false, 12, "+12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(CurrencyContainerUi::IconCount(c.from, c.to, c.showLess), c.icons);
    EXPECT_EQ(CurrencyContainerUi::RewardText(c.from, c.to), c.label);
  }
}

// The steps add up to a timeline: at 1.0 s the old number stands, at 1.7 s the count is done, and
// by 2.2 s the icons and the floating label are gone.
TEST_F(CoinCounter, TheBurstFliesHomeAndTheNumberCountsUpAfterIt) {
  coins->SetAmount(990);
  EXPECT_EQ(Text(), "990");
  const engine::Vector3 from{640, 300, 0};
  coins->AnimateAmount(from, 990, 1005, false);
  EXPECT_EQ(FlyingIcons(), 15);
  EXPECT_EQ(coins->floatingAmount->text, "+15");
  EXPECT_FLOAT_EQ(coins->floatingAmount->color.a, 1.0f);
  EXPECT_EQ(coins->floatingAmount->transform().position(), from);

  world.w.Seconds(1.0f);
  EXPECT_EQ(Text(), "990") << "the count waits for the icons";
  world.w.Seconds(0.7f);
  EXPECT_EQ(Text(), "1,005");
  world.w.Seconds(0.5f);
  EXPECT_EQ(FlyingIcons(), 0) << "every icon went back to the pool";
  EXPECT_FLOAT_EQ(coins->floatingAmount->color.a, 0.0f);

  // The pool serves the next burst without building new icons.
  const size_t children = coins->transform().children().size();
  // Ten icons are needed and fifteen lie in the pool, so the child count must not grow.
  coins->AnimateAmount(from, 0, 10, false);
  EXPECT_EQ(coins->transform().children().size(), children);
}

TEST_F(CoinCounter, ALossCountsDownWithoutIcons) {
  coins->SetAmount(80);
  coins->AnimateAmount({640, 300, 0}, 80, 30, true);
  EXPECT_EQ(FlyingIcons(), 0);
  EXPECT_EQ(coins->floatingAmount->text, "-50");
  world.w.Seconds(1.4f);
  // stoi stops at a grouping comma, so this reading works only for amounts below 1,000.
  const int mid = std::stoi(Text());
  EXPECT_LT(mid, 80);
  EXPECT_GT(mid, 30);
  world.w.Seconds(0.5f);
  EXPECT_EQ(Text(), "30");
}

TEST_F(CoinCounter, AnUpdateCompletesAWaitingRewardCountFirst) {
  // The balance differs from the reward's target of 500 on purpose: AutoUpdate must show 2,500,
  // and a count left running would later write 500 over it.
  gm->playerData.ChangeCurrencyBalance_Command("Coins", 2500);
  coins->SetAmount(0);
  coins->AnimateAmount({640, 300, 0}, 0, 500, true);
  EXPECT_EQ(coins->RunningCounts(), 1);
  coins->AutoUpdate();
  EXPECT_EQ(coins->RunningCounts(), 0);
  EXPECT_EQ(Text(), "2,500");
  world.w.Seconds(2.0f);
  EXPECT_EQ(Text(), "2,500") << "the completed count does not come back";
}

TEST_F(CoinCounter, AnAnimatedAmountCountsLinearlyFromTheLastOne) {
  coins->SetAmount(100);
  coins->SetAmount(200, true);
  EXPECT_EQ(Text(), "200");  // written at once, then the count starts from 100
  world.w.Frames(2);
  EXPECT_LT(std::stoi(Text()), 120);
  world.w.Seconds(0.25f);
  // Roughly a quarter second covers half the way from 100 to 200; the tolerance of 8 absorbs the
  // two frames already run and the frame steps.
  EXPECT_NEAR(std::stoi(Text()), 150, 8);
  world.w.Seconds(0.4f);
  EXPECT_EQ(Text(), "200");
  EXPECT_EQ(coins->previousCurrencyAmount, 200);
}

TEST_F(CoinCounter, ShowingTheCounterDoesNotRefreshIt) {
  coins->SetAmount(7);
  gm->playerData.ChangeCurrencyBalance_Command("Coins", 40);
  coins->Show(false);
  coins->Show(true);
  EXPECT_EQ(Text(), "7");
  // Passing false writes the balance at once: no frame runs before the check.
  coins->AutoUpdate(false);
  EXPECT_EQ(Text(), "40");
}

}  // namespace
}  // namespace game
