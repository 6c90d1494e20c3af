// The game controller's start-up, level ends and way back to the menu, on a headless world with
// the real screen templates and empty scenes.
#include "game/flow/GameManager.hpp"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "engine/core/Input.hpp"

#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "game/support/SpineWorld.hpp"
#include "game/ui/CurrencyContainerUi.hpp"
#include "game/ui/GameOverUi.hpp"
#include "game/ui/HudUi.hpp"
#include "game/ui/LevelCompleteUi.hpp"
#include "game/ui/MainMenuUi.hpp"
#include "game/ui/NavBarUi.hpp"
#include "game/flow/LoadingScreenUi.hpp"

namespace game {
namespace {

using platform::AnalyticsEventKind;

// A screen that does not exist counts as not shown. Only the object's own active flag is read, not
// those of its parents.
bool Shown(BaseScreenUi* s) { return s && s->gameObject().activeSelf(); }

class Flow : public ::testing::Test {
 protected:
  // Sets up what the player has stored, then builds the UI and the controller, which must come
  // last because it reads these values as it starts. Progress 0 stores nothing, which is how a new
  // player looks.
  void Boot(int progress, int haptics = 0) {
    if (progress > 0) {
      // Goes through the normal save path of slot 0, the slot the tests later read back.
      PlayerData seed = PlayerData::LoadPlayerData(0);
      seed.SetLevelProgress_Command(progress);
    }
    // With 0 the key is left unset; no zero is written.
    if (haptics) world.settings.SetInt(GameManager::kHapticsKey, haptics);
    gameUi = world.MakeGameUi();
    gm = world.MakeGameManager(gameUi);
  }
  // Half a second is enough for an empty scene to load and for the loading screen to fade out
  // after it.
  void LoadFinishes() { world.w.Seconds(0.5f); }

  testing_support::SpineWorld world;
  GameUi* gameUi = nullptr;
  GameManager* gm = nullptr;
};

TEST_F(Flow, ANewPlayerGoesStraightIntoTheTutorial) {
  Boot(0);
  EXPECT_EQ(GameManager::Instance, gm);
  EXPECT_FALSE(Shown(gameUi->mainMenuUi()));  // shown by start-up, hidden at once for the level
  EXPECT_FALSE(Shown(gameUi->coinContainerUi()));
  EXPECT_FALSE(Shown(gameUi->navBarUi()));
  EXPECT_TRUE(Shown(gameUi->hudUi()));
  // The screens switch at once, while the scene arrives later under the loading screen.
  EXPECT_TRUE(Shown(gameUi->loadingScreenUi()));
  LoadFinishes();
  EXPECT_EQ(world.ActiveSceneName(), "Tutorial");
  EXPECT_FALSE(Shown(gameUi->loadingScreenUi()));
  EXPECT_EQ(gm->pregameData.playerHealth, 20);
  EXPECT_EQ(gm->postgameData.playerHealth, 20);
  ASSERT_FALSE(world.analytics.events.empty());
  // The menu event comes first even for a new player, because start-up passes through the menu
  // before it enters the tutorial.
  EXPECT_EQ(world.analytics.events[0].kind, AnalyticsEventKind::MainMenuLoaded);
}

TEST_F(Flow, AReturningPlayerLandsInTheMenu) {
  Boot(1);
  EXPECT_TRUE(Shown(gameUi->mainMenuUi()));
  EXPECT_TRUE(Shown(gameUi->coinContainerUi()));
  EXPECT_FALSE(Shown(gameUi->navBarUi()));
  EXPECT_FALSE(Shown(gameUi->hudUi()));
  LoadFinishes();
  EXPECT_EQ(world.ActiveSceneName(), "Menu");
  // The controller and the UI root survived the switch.
  EXPECT_EQ(GameManager::Instance, gm);
  EXPECT_EQ(gm->gameUi.get(), gameUi);
}

TEST_F(Flow, VibrationStartsOnOnlyForTheStoredValueOne) {
  for (int stored : {0, 1, 2}) {
    // Each value gets a world of its own, as start-up reads the setting. For 0 the key stays
    // unset, so that case covers the default, which is off.
    testing_support::SpineWorld w2;
    if (stored) w2.settings.SetInt(GameManager::kHapticsKey, stored);
    w2.MakeGameManager(w2.MakeGameUi());
    EXPECT_EQ(w2.haptics.IsActive(), stored == 1) << stored;
  }
}

TEST_F(Flow, ConsentRegionsGetThePrivacySettings) {
  // Must be set before Boot, since the region is looked at during start-up.
  world.consent.consentRegion = true;
  Boot(1);
  EXPECT_EQ(world.consent.privacySettingsShown, 1);
}

TEST_F(Flow, ASecondControllerRemovesItself) {
  Boot(1);
  engine::SceneObject* second = world.w.Create("GameManager2");
  second->AddComponent<GameManager>();
  // The removal needs a frame to take effect; until then the second object may still be found.
  world.w.Frames(1);
  EXPECT_EQ(GameManager::Instance, gm);
  EXPECT_EQ(world.w.engine().FindObjectsOfType<GameManager>().size(), 1u);
}

TEST_F(Flow, PlayPicksTheLevelFromProgress) {
  Boot(2);
  LoadFinishes();
  gm->OnStartButtonPressed();  // progress 2, one tutorial level: levels[1]
  EXPECT_FALSE(Shown(gameUi->mainMenuUi()));
  EXPECT_TRUE(Shown(gameUi->hudUi()));
  LoadFinishes();
  EXPECT_EQ(world.ActiveSceneName(), "Level 2");
}

TEST_F(Flow, CompletingALevelRaisesProgressSavesRecordsAndShowsTheResult) {
  Boot(1);
  LoadFinishes();
  gm->OnStartButtonPressed();
  LoadFinishes();
  // Filled in after the level has loaded, standing in for what a match would have recorded.
  gm->postgameData.matchRecords = {120, 3, 5};
  // Drops the events from start-up and level start, so the count below covers the level's end
  // alone.
  world.analytics.events.clear();
  gm->OnLevelCompleted();
  EXPECT_EQ(gm->playerData.LevelProgress, 2);
  // Read back from storage, which shows that the result was saved and not merely changed in
  // memory.
  const PlayerData stored = PlayerData::LoadPlayerData(0);
  EXPECT_EQ(stored.LevelProgress, 2);
  EXPECT_EQ(stored.Records.maxDamage, 120);
  EXPECT_EQ(stored.Records.maxHitCombos, 5);
  EXPECT_TRUE(Shown(gameUi->levelCompleteUi()));
  EXPECT_TRUE(Shown(gameUi->coinContainerUi()));
  EXPECT_FALSE(Shown(gameUi->hudUi()));
  // The label names the level just played: progress was 1 during it and has already been raised to
  // 2.
  EXPECT_EQ(gameUi->levelCompleteUi()->levelText->text, "Level 1");
  ASSERT_EQ(world.analytics.events.size(), 1u);
  EXPECT_EQ(world.analytics.events[0].kind, AnalyticsEventKind::LevelCompleted);
}

TEST_F(Flow, FailingALevelKeepsProgressButSavesRecords) {
  Boot(3);
  LoadFinishes();
  gm->OnStartButtonPressed();
  LoadFinishes();
  gm->postgameData.matchRecords = {40, 1, 2};
  gm->OnLevelFailed();
  const PlayerData stored = PlayerData::LoadPlayerData(0);
  // Progress stays at 3, so the next start picks the same level again, while the records are saved
  // as they are after a win.
  EXPECT_EQ(stored.LevelProgress, 3);
  EXPECT_EQ(stored.Records.maxDamage, 40);
  EXPECT_TRUE(Shown(gameUi->gameOverUi()));
  EXPECT_TRUE(Shown(gameUi->coinContainerUi()));
  EXPECT_FALSE(Shown(gameUi->hudUi()));
  EXPECT_FALSE(Shown(gameUi->levelCompleteUi()));
}

TEST_F(Flow, BackToTheMenuSwitchesScreensAndLoadsTheMenu) {
  Boot(1);
  LoadFinishes();
  gm->OnStartButtonPressed();
  LoadFinishes();
  gm->OnLevelFailed();
  // Clicking the real button covers its wiring to the controller as well as the handler.
  gameUi->gameOverUi()->continueButton->Click();
  EXPECT_TRUE(Shown(gameUi->mainMenuUi()));
  EXPECT_TRUE(Shown(gameUi->coinContainerUi()));
  EXPECT_FALSE(Shown(gameUi->gameOverUi()));
  EXPECT_FALSE(Shown(gameUi->levelCompleteUi()));
  EXPECT_FALSE(Shown(gameUi->hudUi()));
  LoadFinishes();
  EXPECT_EQ(world.ActiveSceneName(), "Menu");
}

TEST_F(Flow, EscapeInALevelGoesBackToTheMenu) {
  Boot(1);
  LoadFinishes();
  gm->OnStartButtonPressed();
  LoadFinishes();
  ASSERT_TRUE(Shown(gameUi->hudUi()));
  // The key is only queued here; the controller sees it during the next frame.
  engine::Input::QueueKey({SDLK_ESCAPE, true});
  world.w.Frames(1);
  EXPECT_FALSE(Shown(gameUi->hudUi()));
  EXPECT_TRUE(Shown(gameUi->mainMenuUi()));
  LoadFinishes();
  EXPECT_EQ(world.ActiveSceneName(), "Menu");
}

TEST_F(Flow, LevelLoadsRefuseUnknownScenesAndAcceptReferencePaths) {
  Boot(1);
  LoadFinishes();
  // An unknown scene is refused before any screen changes, so the loading screen never appears.
  EXPECT_FALSE(gm->LoadLevel("No Such Level", nullptr));
  EXPECT_FALSE(Shown(gameUi->loadingScreenUi()));
  bool loaded = false;
  EXPECT_TRUE(gm->LoadLevel("scenes/Level 1.json", [&] { loaded = true; }));
  LoadFinishes();
  EXPECT_TRUE(loaded);
  EXPECT_EQ(world.ActiveSceneName(), "Level 1");
  // World and wave number are joined by a space to form the scene's name.
  EXPECT_TRUE(gm->LoadLevel(1, 1, nullptr));  // the wave scene "1 1"
  LoadFinishes();
  EXPECT_EQ(world.ActiveSceneName(), "1 1");
}

TEST_F(Flow, ADebugLevelThatIsNoSceneStillSwitchesToTheHud) {
  Boot(1);
  LoadFinishes();
  // Unlike LoadLevel, this switches the screens first and learns of the missing scene only when
  // the load ends.
  gm->PlayDebugLevel("No Such Level");
  EXPECT_FALSE(Shown(gameUi->mainMenuUi()));
  EXPECT_TRUE(Shown(gameUi->hudUi()));
  EXPECT_EQ(gm->pregameData.totalWaves, 1);
  // The load then fails: back to the menu rather than an empty scene under the HUD.
  LoadFinishes();
  EXPECT_EQ(world.ActiveSceneName(), "Menu");
  EXPECT_TRUE(Shown(gameUi->mainMenuUi()));
  EXPECT_FALSE(Shown(gameUi->hudUi()));
}

TEST_F(Flow, RestartLoadsTheFirstWaveSceneAndCarriesTheRunOn) {
  Boot(1);
  LoadFinishes();
  gm->OnStartButtonPressed();
  LoadFinishes();
  // Values that differ from a fresh run, so a restart that cleared or refilled them would be
  // noticed.
  gm->postgameData.coinsCollected = 7;
  gm->postgameData.playerHealth = 4;
  gm->postgameData.waveNumber = 1;
  gm->OnLevelFailed();
  gm->OnRestartPressed();
  EXPECT_FALSE(Shown(gameUi->gameOverUi()));
  EXPECT_TRUE(Shown(gameUi->hudUi()));
  LoadFinishes();
  // The restart goes to the first wave scene and not to the level that progress would pick.
  EXPECT_EQ(world.ActiveSceneName(), "1 1");
  EXPECT_EQ(gm->postgameData.coinsCollected, 7);
  EXPECT_EQ(gm->postgameData.playerHealth, 4);
  EXPECT_EQ(gm->postgameData.waveNumber, 1);
}

// The folder and the extension are removed only when both are there and a name is left between
// them. "scenes/.json" would leave nothing and "other/Boss.json" has another folder, so both come
// back unchanged.
TEST(SceneNames, ReferencePathsBecomeSceneNames) {
  EXPECT_EQ(GameManager::SceneNameOf("scenes/Level 1.json"), "Level 1");
  EXPECT_EQ(GameManager::SceneNameOf("Tutorial"), "Tutorial");
  EXPECT_EQ(GameManager::SceneNameOf("scenes/.json"), "scenes/.json");
  EXPECT_EQ(GameManager::SceneNameOf("other/Boss.json"), "other/Boss.json");
}

}  // namespace
}  // namespace game
