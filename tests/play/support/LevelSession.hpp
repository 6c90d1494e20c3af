#pragma once
// The whole game headless on a fresh in-memory store, for scenario tests that play levels: a
// returning player (notice accepted, tutorial done) is taken from the menu into a level scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/lib/AppOptions.hpp"
#include "app/lib/GameInstall.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Settings.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/flow/LoadingScreenUi.hpp"
#include "game/ui/GameUi.hpp"
#include "game/profile/PlayerData.hpp"
#include "platform/Analytics.hpp"
#include "platform/RecordingAnalytics.hpp"
#include "support/TestWorld.hpp"

namespace testing_support {

class LevelSession : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Application::SetHeadless(true);
    engine::Settings::Bind(&settings);
    platform::Analytics::Bind(&analytics);
    install = std::make_unique<app::GameInstall>(world.engine(), options);
    // Pointer routing, as the display adds it: presses reach buttons and the input area.
    ui = std::make_unique<engine::UiSystem>(nullptr);
    world.engine().AddSystem(ui.get());
  }
  void TearDown() override {
    ui.reset();
    install.reset();
    platform::Analytics::Bind(nullptr);
    engine::Settings::Bind(nullptr);
  }

  std::string Scene() { return world.engine().scenes().ActiveScene().name(); }
  bool RunUntilScene(const std::string& name, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && Scene() != name; ++i) world.Frames(1);
    return Scene() == name;
  }
  /// Runs frames until pred holds (at most `seconds` of frames); true when it held.
  template <class Pred>
  bool RunUntil(Pred pred, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (pred()) return true;
      world.Frames(1);
    }
    return pred();
  }

  /// Boots to the menu with `progress` levels done, optionally a control type, then starts
  /// `level` and runs until its controller has set it up. Returns the controller.
  game::LevelManager* EnterLevel(const std::string& level, int progress = 1, const std::string& controlType = {}) {
    settings.SetInt("GDPR", 1);
    game::PlayerData seed = game::PlayerData::LoadPlayerData(0);
    seed.SetLevelProgress_Command(progress);
    if (!controlType.empty()) seed.SetControlType_Command(controlType);
    std::string error;
    EXPECT_TRUE(world.engine().scenes().LoadSceneNow("Main", &error)) << error;
    EXPECT_TRUE(RunUntilScene("Menu", 6.0f)) << Scene();
    gm = game::GameManager::Instance;
    if (!gm) return nullptr;
    gm->PlayDebugLevel(level);
    EXPECT_TRUE(RunUntilScene(level, 6.0f)) << Scene();
    RunUntil([] { return game::LevelManager::Instance != nullptr; }, 1.0f);
    // The loading screen fades out over the level's first frames and takes presses until gone.
    game::LoadingScreenUi* loading = gm->gameUi ? gm->gameUi->loadingScreenUi() : nullptr;
    EXPECT_TRUE(RunUntil([&] { return !loading || !loading->gameObject().activeInHierarchy(); }, 2.0f));
    return game::LevelManager::Instance;
  }

  /// A finger (the mouse) pressed at `from`, moved to `to` over `moveFrames`, held, released.
  void Drag(engine::Vector2 from, engine::Vector2 to, int moveFrames = 6, int holdFrames = 6) {
    engine::Input::QueuePointer({engine::PointerEvent::Type::Down, 0, from, true});
    world.Frames(1);
    for (int i = 1; i <= moveFrames; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(moveFrames);
      engine::Input::QueuePointer({engine::PointerEvent::Type::Move, 0, from + (to - from) * t, true});
      world.Frames(1);
    }
    world.Frames(holdFrames);
    engine::Input::QueuePointer({engine::PointerEvent::Type::Up, 0, to, true});
    world.Frames(1);
  }

  engine::MemorySettings settings;
  platform::RecordingAnalytics analytics;
  app::AppOptions options;
  TestWorld world;
  std::unique_ptr<app::GameInstall> install;
  std::unique_ptr<engine::UiSystem> ui;
  game::GameManager* gm = nullptr;
};

}  // namespace testing_support
