// The result screens on the real templates: the records table's colours and tag, and crediting
// the coins collected in the level (label, cue, balance on disk).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.hpp"
#include "engine/ui/Label.hpp"
#include "game/audio/AudioManager.hpp"
#include "game/support/SpineWorld.hpp"
#include "game/ui/CurrencyContainerUi.hpp"
#include "game/ui/GameOverUi.hpp"
#include "game/ui/LevelCompleteUi.hpp"
#include "game/ui/RecordEntry.hpp"
#include "game/ui/RecordsContainer.hpp"

namespace game {
namespace {

const engine::Color kWhite = engine::Color::white();
const engine::Color kGreen{0, 1, 0, 1};

// Each test calls `Boot` with the progress and coins it needs. `AudioManager::Instance` is static
// and outlives a test's world, so it is cleared before and after each test to keep a pointer to a
// destroyed manager from reaching the next one.
class ResultScreens : public ::testing::Test {
 protected:
  void SetUp() override { AudioManager::Instance = nullptr; }
  void TearDown() override { AudioManager::Instance = nullptr; }

  // Progress and coins are written to slot 0 before the game manager is made, so that it starts
  // from them. With no coins given, the balance is left as loaded.
  void Boot(int progress, int coins = 0) {
    PlayerData seed = PlayerData::LoadPlayerData(0);
    seed.SetLevelProgress_Command(progress);
    if (coins) seed.ChangeCurrencyBalance_Command("Coins", coins);
    gameUi = world.MakeGameUi();
    gm = world.MakeGameManager(gameUi);
    // The audio manager is added only after this wait, when the menu scene has loaded, so it
    // belongs to that scene.
    world.w.Seconds(0.5f);
    audio = world.w.Create("Audio")->AddComponent<AudioManager>();  // in the menu scene, as it loaded
  }
  // The data is loaded afresh from slot 0, so this shows what was saved and not the copy the game
  // manager holds.
  int StoredCoins() { return PlayerData::LoadPlayerData(0).GetCurrencyAmount("Coins"); }
  /// Coin icons flying into the counter now.
  static int FlyingIcons(GameUi* ui) {
    CurrencyContainerUi* counter = ui->coinContainerUi();
    int n = 0;
    for (int i = 0; i < counter->transform().childCount(); ++i) {
      const engine::SceneObject& child = counter->transform().GetChild(i)->gameObject();
      // An icon in flight is recognised by its name and by being active, so inactive children with
      // the same name are not counted.
      n += child.activeSelf() && child.name == counter->visualClone.name;
    }
    return n;
  }
  int CoinsCues() const { return coinCues(*audio); }
  static int coinCues(const AudioManager& a) {
    // This returns the number of all one-shots, provided the last one was the coin cue, and 0
    // otherwise. A result of 1 therefore means that the coin cue was played and was the only
    // sound.
    return a.sfxSource->LastOneShot().clip == SoundBank::Get(SoundId::Coins) ? a.sfxSource->OneShotCount() : 0;
  }

  testing_support::SpineWorld world;
  AudioManager* audio = nullptr;
  GameUi* gameUi = nullptr;
  GameManager* gm = nullptr;
};

TEST_F(ResultScreens, RecordLinesColourNewRecordsAndTiesButTagOnlyNewOnes) {
  Boot(3);
  // Both sets of records must be in place before the level is completed, since that call fills the
  // table. The second column shows the better value: 55 beats 40, 2 equals 2, and 3 leaves the old
  // 5 standing.
  gm->postgameData.previousRecords = {.maxDamage = 40, .maxCrits = 2, .maxHitCombos = 5};
  gm->postgameData.matchRecords = {.maxDamage = 55, .maxCrits = 2, .maxHitCombos = 3};
  gm->OnLevelCompleted();
  LevelCompleteUi* screen = gameUi->levelCompleteUi();
  ASSERT_TRUE(screen->gameObject().activeSelf());
  EXPECT_EQ(screen->levelText->text, "Level 3");

  struct Row {
    RecordEntry* entry;
    const char *match, *best;
    engine::Color bestColour;
    bool tag;
  };
  const Row rows[] = {
      {screen->records->totalDamageEntry.get(), "55", "55", kGreen, true},  // new record
      {screen->records->headshotsEntry.get(), "2", "2", kGreen, false},     // tie
      {screen->records->hitCombosEntry.get(), "3", "5", kWhite, false},     // below the record
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.match);
    EXPECT_EQ(r.entry->entry1->text, r.match);
    EXPECT_EQ(r.entry->entry1->color, kWhite);
    EXPECT_EQ(r.entry->entry2->text, r.best);
    EXPECT_EQ(r.entry->entry2->color, r.bestColour);
    EXPECT_EQ(r.entry->newTag->activeSelf(), r.tag);
  }
}

TEST_F(ResultScreens, ARecordLineIsRepaintedWhiteWhenReused) {
  Boot(2);
  RecordEntry* entry = gameUi->levelCompleteUi()->records->totalDamageEntry.get();
  // The first call marks the line as a new record, so the second has to take back both the colour
  // and the tag. The texts are shown as passed.
  entry->SetEntries("9", "3", true);
  entry->SetEntries("1", "3", false);
  EXPECT_EQ(entry->entry2->text, "3");
  EXPECT_EQ(entry->entry2->color, kWhite);
  EXPECT_FALSE(entry->newTag->activeSelf());
}

// The balance is 100 + 12 = 112 as soon as the level ends, while the counter is still running and
// the icons are still in flight.
TEST_F(ResultScreens, LevelCompleteCreditsTheCollectedCoinsOnce) {
  Boot(2, 100);
  gm->postgameData.coinsCollected = 12;
  gm->OnLevelCompleted();
  LevelCompleteUi* screen = gameUi->levelCompleteUi();
  EXPECT_EQ(screen->totalCoins->text, "+<sprite=0> 12");
  EXPECT_EQ(gm->playerData.GetCurrencyAmount("Coins"), 112);
  EXPECT_EQ(StoredCoins(), 112);  // saved at once
  EXPECT_EQ(CoinsCues(), 1);
  CurrencyContainerUi* counter = gameUi->coinContainerUi();
  EXPECT_EQ(counter->RunningCounts(), 1);
  EXPECT_EQ(FlyingIcons(gameUi), 12);  // one per coin
  EXPECT_GT(counter->transform().GetSiblingIndex(), screen->transform().GetSiblingIndex()) << "drawn over the screen";
  // After the animation the stored balance is read again: it must still be 112, so the icons
  // landing add nothing of their own.
  world.w.Seconds(2.0f);
  EXPECT_EQ(FlyingIcons(gameUi), 0);
  EXPECT_EQ(counter->currencyText->text, "112");
  EXPECT_EQ(StoredCoins(), 112);
}

// A lost level credits its coins in the same way: 7 + 4 = 11 is on disk right after the call.
TEST_F(ResultScreens, GameOverCreditsTheCoinsCollectedBeforeDeath) {
  Boot(2, 7);
  gm->postgameData.coinsCollected = 4;
  gm->OnLevelFailed();
  GameOverUi* screen = gameUi->gameOverUi();
  ASSERT_TRUE(screen->gameObject().activeSelf());
  EXPECT_EQ(screen->totalCoins->text, "+<sprite=0> 4");
  EXPECT_EQ(StoredCoins(), 11);
  EXPECT_EQ(CoinsCues(), 1);
}

TEST_F(ResultScreens, NoCoinsCollectedMeansNoLabelNoCueAndNoChange) {
  for (bool won : {true, false}) {
    SCOPED_TRACE(won ? "complete" : "game over");
    // Each pass gets a world of its own, so the seeded 30 coins do not add up across the two
    // endings. `Boot` is not called here, which leaves the fixture's `gm` and `audio` null; the
    // checks use the local objects.
    testing_support::SpineWorld w2;
    AudioManager::Instance = nullptr;
    PlayerData seed = PlayerData::LoadPlayerData(0);
    seed.SetLevelProgress_Command(2);
    seed.ChangeCurrencyBalance_Command("Coins", 30);
    GameUi* ui = w2.MakeGameUi();
    GameManager* g = w2.MakeGameManager(ui);
    w2.w.Seconds(0.5f);
    AudioManager* a = w2.w.Create("Audio")->AddComponent<AudioManager>();
    g->postgameData.coinsCollected = 0;
    won ? g->OnLevelCompleted() : g->OnLevelFailed();
    engine::Label* label = won ? ui->levelCompleteUi()->totalCoins.get() : ui->gameOverUi()->totalCoins.get();
    EXPECT_EQ(label->text, "");
    EXPECT_EQ(a->sfxSource->OneShotCount(), 0);
    EXPECT_EQ(ui->coinContainerUi()->RunningCounts(), 0);
    EXPECT_EQ(FlyingIcons(ui), 0);
    EXPECT_EQ(PlayerData::LoadPlayerData(0).GetCurrencyAmount("Coins"), 30);
    // The pass's world is destroyed at the closing brace, so the static pointer is cleared before
    // that.
    AudioManager::Instance = nullptr;
  }
}

}  // namespace
}  // namespace game
