// The menu side: the settings switches, the navigation tabs and their marks, the stage camera
// following the tabs, and the new-mode presentation with its seen flag.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "game/audio/AudioManager.hpp"
#include "game/flow/MenuScene.hpp"
#include "game/support/SpineWorld.hpp"
#include "game/ui/EquipmentUi.hpp"
#include "game/ui/GameIcons.hpp"
#include "game/ui/MainMenuUi.hpp"
#include "game/ui/NavBarUi.hpp"
#include "game/ui/SettingsUi.hpp"
#include "game/ui/StoreUi.hpp"
#include "game/ui/TutorialUi.hpp"
#include "game/ui/UpgradesUi.hpp"

namespace game {
namespace {

using Tab = NavBarUi::ButtonType;

// Counts how often each integer key is written, on top of the world's store.
class CountingSettings : public engine::MemorySettings {
 public:
  // Every write is counted, even one that repeats the stored value, and is then passed on so that
  // later reads still find it.
  void SetInt(const std::string& key, int value) override {
    ++intWrites[key];
    MemorySettings::SetInt(key, value);
  }
  std::map<std::string, int> intWrites;
};

// The fixture binds its own counting store in place of the world's, then builds the UI and a game
// manager with the player at level 3. `store` is declared before `world`, so it outlives the
// world.
class MenuScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    // The binding is global and has to come before the UI and the manager are made, so that
    // whatever they read or write goes to the counting store.
    engine::Settings::Bind(&store);
    gameUi = world.MakeGameUi();
    gm = world.MakeGameManager(gameUi);
    gm->playerData.SetLevelProgress_Command(3);
    world.w.Frames(2);
  }
  // The global binding is moved off `store` before the fixture's members are destroyed.
  void TearDown() override { engine::Settings::Bind(&world.settings); }

  // Calling `Show(true)` on a screen that is already open runs its open hook again, so each call
  // to this helper also refreshes the labels from the current settings.
  SettingsUi& Settings() {
    SettingsUi* s = gameUi->settingsUi();
    s->Show(true);
    return *s;
  }

  CountingSettings store;
  testing_support::SpineWorld world;
  GameUi* gameUi = nullptr;
  GameManager* gm = nullptr;
};

// The limit between off and on lies just above 0.1: a volume of 0.1 reads "Off" and 0.11 reads
// "On". Switching on sets 0.5 whatever the volume was before, and switching off sets 0.
TEST_F(MenuScreens, AVolumeOfATenthCountsAsOffAndEachToggleFlipsIt) {
  struct Case {
    float before;
    const char* labelBefore;
    float after;
    const char* labelAfter;
  } const cases[] = {{0.1f, "Off", 0.5f, "On"}, {0.11f, "On", 0.0f, "Off"}, {0.0f, "Off", 0.5f, "On"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    // The volumes are changed without the screen knowing, so they have to be set before
    // `Settings()` reopens it and its labels are read.
    AudioManager::SetMusicVolume(c.before);
    AudioManager::SetSFXVolume(c.before);
    SettingsUi& s = Settings();
    EXPECT_EQ(s.musicText->text, c.labelBefore);
    EXPECT_EQ(s.sfxText->text, c.labelBefore);
    s.musicButton->Click();
    s.sfxButton->Click();
    EXPECT_FLOAT_EQ(AudioManager::GetMusicVolume(), c.after);
    EXPECT_FLOAT_EQ(AudioManager::GetSFXVolume(), c.after);
    EXPECT_EQ(s.musicText->text, c.labelAfter);
    EXPECT_EQ(s.sfxText->text, c.labelAfter);
  }
}

TEST_F(MenuScreens, VibrationIsStoredForTheNextStart) {
  SettingsUi& s = Settings();
  EXPECT_FALSE(world.haptics.IsActive());
  EXPECT_EQ(s.vibrationText->text, "Off");
  s.vibrationButton->Click();
  EXPECT_TRUE(world.haptics.IsActive());
  EXPECT_EQ(store.GetInt(GameManager::kHapticsKey), 1);
  EXPECT_EQ(s.vibrationText->text, "On");
  s.vibrationButton->Click();
  EXPECT_FALSE(world.haptics.IsActive());
  // The fallback of -1 tells a stored 0 from a missing key: switching vibration off must write the
  // zero, not just leave the key out.
  EXPECT_EQ(store.GetInt(GameManager::kHapticsKey, -1), 0);
  EXPECT_FALSE(s.gdprButton->activeSelf());
}

TEST_F(MenuScreens, TogglingTheControlsTwiceComesBackAndSavesTwice) {
  SettingsUi& s = Settings();
  EXPECT_EQ(s.controlsText->text, "Control: Joystick");
  // The count is taken after the screen has opened, so the final `saves + 2` covers the two clicks
  // alone, one save for each.
  const int saves = store.saves;
  s.controlsButton->Click();
  EXPECT_EQ(gm->playerData.ControlType, "Tap");
  EXPECT_EQ(s.controlsText->text, "Control: Tap");
  // The search runs over the raw text stored for slot 0, which proves that the choice was written
  // out and not just changed in memory.
  EXPECT_NE(store.GetString(PlayerData::StoreKeyForSlot(0)).find(R"("ControlType":"Tap")"), std::string::npos);
  s.controlsButton->Click();
  EXPECT_EQ(gm->playerData.ControlType, "Joystick");
  EXPECT_EQ(store.saves, saves + 2);
}

TEST_F(MenuScreens, TheActiveTabCannotBePressedAndAnotherTabFreesIt) {
  NavBarUi* nav = gameUi->navBarUi();
  nav->Show(true);
  nav->SetActiveButton(Tab::MAIN);
  engine::Button* home = nav->GetButton(Tab::MAIN);
  // Within this test `store` is the tab button and hides the fixture's settings store of the same
  // name.
  engine::Button* store = nav->GetButton(Tab::STORE);
  // The cast is unchecked, so this helper is only valid for buttons whose target graphic is an
  // `Image`, as the tabs' are.
  auto sprite = [](engine::Button* b) { return static_cast<engine::Image*>(b->targetGraphic.get())->sprite.name; };
  EXPECT_FALSE(home->IsInteractable());
  EXPECT_EQ(sprite(home), kTabOnSprite);

  store->Click();
  // A screen that fades out stays active until its fade ends, so the wait must come before the
  // `activeSelf` checks.
  world.w.Seconds(0.5f);
  EXPECT_TRUE(home->IsInteractable());
  EXPECT_EQ(sprite(home), kTabOffSprite);
  EXPECT_FALSE(store->IsInteractable());
  EXPECT_EQ(nav->lastActiveButton.get(), store);
  EXPECT_TRUE(gameUi->storeUi()->gameObject().activeSelf());
  for (BaseScreenUi* other : {static_cast<BaseScreenUi*>(gameUi->mainMenuUi()),
                              static_cast<BaseScreenUi*>(gameUi->equipmentUi()),
                              static_cast<BaseScreenUi*>(gameUi->upgradesUi())})
    EXPECT_FALSE(other->gameObject().activeSelf());

  // The coming-soon tab is disabled and greyed on every open.
  engine::Button* soon = nav->GetButton(Tab::COMING_SOON);
  EXPECT_FALSE(soon->IsInteractable());
  EXPECT_EQ(soon->targetGraphic->material, engine::UiMaterial::Grayscale());
  // A value outside the tabs still releases the previous button, and `lastActiveButton` ends up
  // null, so code that reads it must allow for no active tab.
  nav->SetActiveButton(static_cast<Tab>(9));  // no such tab: the old mark goes, nothing new
  EXPECT_TRUE(store->IsInteractable());
  EXPECT_EQ(nav->lastActiveButton.get(), nullptr);
}

// `mainCam` is the camera that moves; the other three only mark poses for it to take over. It
// starts in the same pose as `mainStageCam`, so the return to the main tab at the end can be
// compared with the start.
TEST_F(MenuScreens, TheStageCameraFollowsTheTabs) {
  auto marker = [&](const char* name, engine::Vector3 at, float fov) {
    auto* cam = world.w.Create(name)->AddComponent<engine::Camera>();
    cam->transform().SetPosition(at);
    cam->fieldOfView = fov;
    return cam;
  };
  engine::SceneObject* stage = world.w.Create("Menu");
  // The stage is kept inactive until its cameras are assigned, so that `MenuScene` comes up with
  // all of them in place.
  stage->SetActive(false);
  auto* menu = stage->AddComponent<MenuScene>();
  menu->mainCam = marker("MainCamera", {0, 3, -15}, 60);
  menu->mainStageCam = marker("MainStageCam", {0, 3, -15}, 60);
  menu->equipmentCam = marker("EquipmentCam", {-1, 2, -5}, 40);
  menu->upgradesCam = marker("UpgradesCam", {2, 2, -7}, 50);
  stage->SetActive(true);
  NavBarUi* nav = gameUi->navBarUi();
  EXPECT_TRUE(nav->gameObject().activeSelf()) << "the stage brings the bar up";
  EXPECT_FALSE(nav->GetButton(Tab::MAIN)->IsInteractable());

  gameUi->mainMenuUi()->Show(true);
  // The equipment screen is reached through the main menu's button instead of the tab, which shows
  // that the camera follows that way in as well.
  gameUi->mainMenuUi()->equipmentButton->Click();  // the main menu's own way there
  world.w.Seconds(0.4f);
  EXPECT_EQ(menu->mainCam->transform().position(), engine::Vector3(-1, 2, -5));
  EXPECT_FLOAT_EQ(menu->mainCam->fieldOfView, 40.0f);
  EXPECT_TRUE(gameUi->equipmentUi()->gameObject().activeSelf());
  nav->GetButton(Tab::UPGRADES)->Click();
  world.w.Seconds(0.4f);
  EXPECT_EQ(menu->mainCam->transform().position(), engine::Vector3(2, 2, -7));
  nav->GetButton(Tab::STORE)->Click();  // the store has no camera pose: it stays
  world.w.Seconds(0.4f);
  EXPECT_EQ(menu->mainCam->transform().position(), engine::Vector3(2, 2, -7));
  nav->GetButton(Tab::MAIN)->Click();
  world.w.Seconds(0.4f);
  EXPECT_EQ(menu->mainCam->transform().position(), engine::Vector3(0, 3, -15));
  EXPECT_TRUE(gameUi->mainMenuUi()->gameObject().activeSelf());
}

// The presentation is sampled at three moments: at the start the tab is locked and grey, after
// 1.05 s it is free and carries the badge, and after 2.1 s the message is up.
TEST_F(MenuScreens, TheNewModePresentationUnlocksTheUpgradesTab) {
  NavBarUi* nav = gameUi->navBarUi();
  nav->Show(true);
  engine::Button* upgrades = nav->GetButton(Tab::UPGRADES);
  nav->StartRoutine(nav->IUnlockPvPPresentation());
  EXPECT_FALSE(upgrades->IsInteractable());
  EXPECT_EQ(upgrades->targetGraphic->material, engine::UiMaterial::Grayscale());
  world.w.Seconds(1.05f);
  EXPECT_TRUE(upgrades->IsInteractable());
  EXPECT_EQ(upgrades->targetGraphic->material, engine::UiMaterial::Default());
  EXPECT_TRUE(nav->newBadge->activeSelf());
  EXPECT_FALSE(nav->lockedConatiner->activeSelf());
  world.w.Seconds(1.05f);
  TutorialUi* message = gameUi->tutorialUi();
  EXPECT_TRUE(message->gameObject().activeSelf());
  EXPECT_EQ(message->tutorialText->text, "New mode unlocked!");
  ASSERT_TRUE(message->returnCallback);
  // The callback is called directly in place of a press on the message, which is why the line
  // above first requires it to be set.
  message->returnCallback();  // confirming opens the upgrades tab
  world.w.Seconds(0.5f);
  EXPECT_TRUE(gameUi->upgradesUi()->gameObject().activeSelf());
  EXPECT_EQ(nav->lastActiveButton.get(), upgrades);
}

TEST_F(MenuScreens, TheUnlockIsMarkedSeenOnceAndRememberedByTheNextBar) {
  NavBarUi* nav = gameUi->navBarUi();
  // The badge is switched on by hand, since no presentation has run here; otherwise the check that
  // it gets hidden could pass without proving anything.
  nav->newBadge->SetActive(true);
  nav->_OnLeaderboardClicked();
  nav->_OnLeaderboardClicked();
  // Two clicks give a single write, so the bar must know after the first click that the flag is
  // already stored.
  EXPECT_EQ(store.intWrites[NavBarUi::kSeenUnlockKey], 1);
  EXPECT_EQ(store.GetInt(NavBarUi::kSeenUnlockKey), 1);
  EXPECT_FALSE(nav->newBadge->activeSelf());

  // A second GameUi builds its own bar, which has seen no click, so it can only learn of the flag
  // from the settings store.
  GameUi* another = world.MakeGameUi();
  EXPECT_TRUE(another->navBarUi()->hasSeenUnlockPresentation);
}

TEST_F(MenuScreens, TheMainMenuShowsTheLevelAndQuits) {
  MainMenuUi* menu = gameUi->mainMenuUi();
  menu->Show(true);
  EXPECT_EQ(menu->levelText->text, "Level 3");
  ASSERT_TRUE(menu->quitButton);
  menu->quitButton->Click();
  EXPECT_TRUE(engine::Application::quitRequested());
  // The quit request is static and would otherwise carry over into later tests in the same
  // process.
  engine::Application::ResetQuit();
}

}  // namespace
}  // namespace game
