// The real scenes from assets/, headless, on a fresh store: splash -> accept -> Main ->
// Tutorial, a completed tutorial saves the profile, and the result screen leads to the menu.
#include <gtest/gtest.h>

#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Settings.hpp"
#include "engine/ui/Button.hpp"
#include "game/audio/AudioManager.hpp"
#include "game/flow/BrellowSplashScreen.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/MenuScene.hpp"
#include "game/profile/PlayerData.hpp"
#include "game/ui/GameUi.hpp"
#include "game/ui/LevelCompleteUi.hpp"
#include "game/ui/MainMenuUi.hpp"
#include "game/ui/NavBarUi.hpp"
#include "platform/Analytics.hpp"
#include "play/support/LevelSession.hpp"

namespace {

class StartUp : public testing_support::LevelSession {};

TEST_F(StartUp, AFirstLaunchWalksFromTheSplashIntoTheTutorialAndOnToTheMenu) {
  std::string error;
  ASSERT_TRUE(world.engine().scenes().LoadSceneNow("Splash", &error)) << error;
  world.Seconds(3.0f);
  ASSERT_EQ(Scene(), "Splash") << "the privacy notice waits for the player";
  auto* splash = world.engine().FindObjectOfType<Brellow::BrellowSplashScreen>();
  ASSERT_NE(splash, nullptr);
  ASSERT_TRUE(splash->gdprContainer && splash->gdprContainer->activeSelf());
  splash->acceptButton->Click();
  EXPECT_EQ(settings.GetInt("GDPR"), 1);

  ASSERT_TRUE(RunUntilScene("Tutorial", 5.0f)) << Scene();
  game::GameManager* gm = game::GameManager::Instance;
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->playerData.LevelProgress, 0);
  // Binding the equipment stored the new profile, wearing the default bow in the bow slot.
  EXPECT_NE(settings.GetString(game::PlayerData::StoreKeyForSlot(0))
                .find(R"("Items":{"Equipment":{"OwnedItems":["bow_wood"],"EquippedItems":[null,null,"bow_wood",null,null]}})"),
            std::string::npos);

  // The level controller reports the door entry; the profile is stored with the progress.
  gm->OnLevelCompleted();
  const std::string stored = settings.GetString(game::PlayerData::StoreKeyForSlot(0));
  EXPECT_NE(stored.find("\"LevelProgress\":1"), std::string::npos) << stored;
  game::LevelCompleteUi* result = gm->gameUi->levelCompleteUi();
  ASSERT_TRUE(result && result->gameObject().activeSelf());

  result->continueButton->Click();
  ASSERT_TRUE(RunUntilScene("Menu", 5.0f)) << Scene();
  world.Frames(30);
  EXPECT_NE(game::MenuScene::Instance, nullptr);
  EXPECT_TRUE(gm->gameUi->mainMenuUi()->gameObject().activeSelf());
  EXPECT_EQ(game::GameManager::Instance, gm);
}

TEST_F(StartUp, AReturningPlayerSkipsTheNoticeAndLandsInTheMenu) {
  settings.SetInt("GDPR", 1);
  game::PlayerData seed = game::PlayerData::LoadPlayerData(0);
  seed.SetLevelProgress_Command(2);
  ASSERT_TRUE(world.engine().scenes().LoadSceneNow("Splash"));
  ASSERT_TRUE(RunUntilScene("Menu", 6.0f)) << Scene();
  game::GameManager* gm = game::GameManager::Instance;
  ASSERT_NE(gm, nullptr);
  world.Frames(30);
  game::NavBarUi* nav = gm->gameUi->navBarUi();
  EXPECT_TRUE(nav->gameObject().activeSelf()) << "the tabs are up with the menu stage";
  EXPECT_FALSE(nav->GetButton(game::NavBarUi::ButtonType::MAIN)->IsInteractable()) << "and mark the main menu";
  gm->gameUi->mainMenuUi()->playButton->Click();  // progress 2 -> the second regular level
  ASSERT_TRUE(RunUntilScene("Level 2", 5.0f)) << Scene();
  EXPECT_FALSE(nav->gameObject().activeSelf());
}

// Music is the Main scene's own setting: a song starts with the game controller, fades in to the
// stored music volume and keeps playing into the menu and the levels.
TEST_F(StartUp, MainStartsASongAtTheStoredMusicVolume) {
  settings.SetInt("GDPR", 1);
  settings.SetFloat("MusicVolume", 0.3f);
  game::PlayerData::LoadPlayerData(0).SetLevelProgress_Command(1);
  ASSERT_TRUE(world.engine().scenes().LoadSceneNow("Main"));
  world.Frames(1);
  game::AudioManager* audio = game::AudioManager::Instance;
  ASSERT_NE(audio, nullptr);
  engine::AudioVoice& music = audio->musicSource->voice();
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_TRUE(music.Loop());
  const engine::ClipRef menuSong = game::SoundBank::Get(game::SoundId::MusicMenu);
  const engine::ClipRef levelSong = game::SoundBank::Get(game::SoundId::MusicLevel);
  EXPECT_TRUE(music.Clip() == menuSong || music.Clip() == levelSong);
  world.Seconds(0.5f);
  EXPECT_FLOAT_EQ(music.Volume(), 0.3f);
  ASSERT_TRUE(RunUntilScene("Menu", 6.0f)) << Scene();
  game::GameManager::Instance->PlayDebugLevel("Level 1");
  ASSERT_TRUE(RunUntilScene("Level 1", 6.0f)) << Scene();
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_FLOAT_EQ(music.Volume(), 0.3f);
}

}  // namespace
