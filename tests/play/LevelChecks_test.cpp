// Every configured level is a complete, loadable scene: the controller names a player archer, a
// camera, a door, both input modes and exactly the enemies the scene holds; the player starts
// inside the camera's boundary. A damaged level file is refused with the file, the object path
// and the field in the message.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/assets/AssetPaths.hpp"
#include "engine/assets/JsonAssets.hpp"
#include "engine/physics2d/Collider2D.hpp"
#include "engine/render/Camera.hpp"
#include "game/bots/Bot.hpp"
#include "game/combat/AvatarArcher.hpp"
#include "game/flow/GameConfig.hpp"
#include "game/ui/GameUi.hpp"
#include "game/ui/HudUi.hpp"
#include "game/ui/MainMenuUi.hpp"
#include "game/world/Door.hpp"
#include "game/world/GameCamera.hpp"
#include "app/lib/Autoplay.hpp"
#include "play/support/ConfiguredLevels.hpp"
#include "play/support/LevelSession.hpp"

namespace {

namespace fs = std::filesystem;
using game::LevelManager;

using testing_support::ConfiguredLevels;

/// "Level 10" -> "Level_10": level names as test names.
std::string LevelTestName(const ::testing::TestParamInfo<std::string>& param) {
  std::string name;
  for (char c : param.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

class LevelChecks : public testing_support::LevelSession {};

TEST_F(LevelChecks, EveryConfiguredLevelIsACompleteScene) {
  const std::vector<std::string> levels = ConfiguredLevels();
  ASSERT_GE(levels.size(), 4u);
  for (const std::string& name : levels) {
    SCOPED_TRACE(name);
    std::string error;
    ASSERT_TRUE(world.engine().scenes().LoadSceneNow(name, &error)) << error;
    world.Frames(1);  // no game controller: the level stays inert
    auto controllers = world.engine().FindObjectsOfType<LevelManager>();
    ASSERT_EQ(controllers.size(), 1u);
    LevelManager& level = *controllers.front();
    ASSERT_TRUE(level.playerAvatar && level.gameCamera && level.door && level.tapPlayerInput && level.dragPlayerInput);
    EXPECT_TRUE(level.coinPrefab) << "coin template";
    EXPECT_FALSE(level.playerAvatar->gameObject().GetComponent<game::Bot>()) << "the player is no bot";

    std::set<game::Bot*> listed;
    for (const auto& bot : level.enemies) {
      ASSERT_TRUE(bot) << "an enemies entry names no bot";
      ASSERT_TRUE(bot->avatar) << bot->gameObject().name << " has no avatar";
      listed.insert(bot.get());
    }
    EXPECT_GE(listed.size(), 1u);
    EXPECT_EQ(listed.size(), level.enemies.size()) << "an enemy is listed twice";
    for (game::Bot* bot : world.engine().FindObjectsOfType<game::Bot>())
      EXPECT_TRUE(listed.count(bot)) << bot->gameObject().name << " is in the scene but not in enemies";

    const engine::Vector3 start = level.playerAvatar->transform().position();
    const auto& b = level.gameCamera->boundary;
    EXPECT_LE(std::abs(start.x - b.center.x), b.extend.x * 0.5f + 1e-3f) << "player outside the boundary";
  }
}

/// An asset folder like the real one whose "Level 1" has `good` replaced by `bad` (by default, its
/// door field by a number).
fs::path DamagedAssets(const testing_support::TempFolder& root, const std::string& good = "\"door\": \"/Door\"",
                       const std::string& bad = "\"door\": 12") {
  const fs::path real = engine::AssetPaths::Root();
  fs::create_directories(root.path() / "scenes");
  fs::create_directory_symlink(real / "templates", root.path() / "templates");
  fs::create_directory_symlink(real / "config", root.path() / "config");
  for (const auto& entry : fs::directory_iterator(real / "scenes"))
    if (entry.path().filename() != "Level 1.json")
      fs::create_symlink(entry.path(), root.path() / "scenes" / entry.path().filename());
  std::ifstream in(real / "scenes" / "Level 1.json");
  std::stringstream text;
  text << in.rdbuf();
  std::string s = text.str();
  const size_t at = s.find(good);
  EXPECT_NE(at, std::string::npos) << good;
  if (at != std::string::npos) s.replace(at, good.size(), bad);
  std::ofstream(root.path() / "scenes" / "Level 1.json") << s;
  return root.path();
}

TEST_F(LevelChecks, ADamagedLevelFileNamesTheFileTheObjectAndTheField) {
  testing_support::TempFolder root;
  auto assets = engine::InstallJsonAssets(world.engine(), DamagedAssets(root));
  std::string error;
  EXPECT_FALSE(world.engine().scenes().LoadSceneNow("Level 1", &error));
  EXPECT_NE(error.find("Level 1.json"), std::string::npos) << error;
  EXPECT_NE(error.find("LevelController"), std::string::npos) << error;
  EXPECT_NE(error.find("door"), std::string::npos) << error;
}

TEST_F(LevelChecks, LevelsMissingWhatTheyNeedOrWithAbsurdNumbersAreRefused) {
  // Each of these once crashed, hung or silently broke the level instead of being refused.
  const struct {
    const char* good;
    const char* bad;
    const char* expect;
  } cases[] = {
      {"\"playerAvatar\": \"/Player\",", "", "field playerAvatar: is required"},
      {"\"door\": \"/Door\",", "", "field door: is required"},
      {"\"tapPlayerInput\": \".\",", "\"tapPlayerInput\": null,", "field tapPlayerInput: is required"},
      {"\"friction\": 0.8", "\"friction\": 1e30", "field friction: 1e+30 is out of range"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.good);
    testing_support::TempFolder root;
    auto assets = engine::InstallJsonAssets(world.engine(), DamagedAssets(root, c.good, c.bad));
    std::string error;
    EXPECT_FALSE(world.engine().scenes().LoadSceneNow("Level 1", &error));
    EXPECT_NE(error.find("Level 1.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
  }
}

TEST_F(LevelChecks, ALevelThatCannotBeBuiltLeadsBackToTheMenu) {
  settings.SetInt("GDPR", 1);
  game::PlayerData::LoadPlayerData(0).SetLevelProgress_Command(1);
  ASSERT_TRUE(world.engine().scenes().LoadSceneNow("Main"));
  ASSERT_TRUE(RunUntilScene("Menu", 6.0f));
  testing_support::TempFolder root;
  auto assets = engine::InstallJsonAssets(world.engine(), DamagedAssets(root));
  game::GameManager* manager = game::GameManager::Instance;
  ASSERT_NE(manager, nullptr);
  manager->OnStartButtonPressed();  // progress 1: "Level 1"
  world.Seconds(3.0f);
  EXPECT_EQ(Scene(), "Menu");
  EXPECT_TRUE(manager->gameUi->mainMenuUi()->gameObject().activeSelf());
  EXPECT_FALSE(manager->gameUi->hudUi()->gameObject().activeSelf());
  EXPECT_EQ(manager->playerData.LevelProgress, 1);
}

// Every level can be won: the built-in player, sending the same pointer events a person would,
// starts it from the menu and must complete it within three attempts.
class LevelIsWinnable : public testing_support::LevelSession, public ::testing::WithParamInterface<std::string> {};

TEST_P(LevelIsWinnable, ByTheAutoplayerWithinThreeAttempts) {
  const std::vector<std::string> levels = ConfiguredLevels();
  const auto at = std::find(levels.begin(), levels.end(), GetParam());
  ASSERT_NE(at, levels.end());
  settings.SetInt("GDPR", 1);
  game::PlayerData seed = game::PlayerData::LoadPlayerData(0);
  seed.SetLevelProgress_Command(static_cast<int>(at - levels.begin()));
  ASSERT_TRUE(world.engine().scenes().LoadSceneNow("Main"));

  constexpr int kAttempts = 3;
  app::Autoplay player;
  const bool ended = RunUntil(
      [&] {
        player.BeforeFrame();
        return player.completed() > 0 || player.failed() >= kAttempts || !player.error().empty();
      },
      kAttempts * 120.0f);
  EXPECT_TRUE(ended) << "no result within the frame budget";
  EXPECT_EQ(player.error(), "");
  ASSERT_EQ(player.completed(), 1) << "failed " << player.failed() << " times";
  EXPECT_EQ(player.results().back().scene, GetParam());
  ASSERT_NE(game::GameManager::Instance, nullptr);
  EXPECT_EQ(game::GameManager::Instance->playerData.LevelProgress, at - levels.begin() + 1);
  EXPECT_GT(player.results().back().frames, 120u) << "a level takes more than two seconds";
}

// At level start the player sees every enemy whole: inside the view and clear of the band in
// which the HUD holds its edge trackers, on a wide and on a squarer screen. The camera is let
// settle on its start point first (one step with the whole ease).
class LevelStartView : public testing_support::LevelSession, public ::testing::WithParamInterface<std::string> {};

TEST_P(LevelStartView, ShowsEveryEnemyClearOfTheTrackerBandAt16x9And4x3) {
  LevelManager* level = EnterLevel(GetParam());
  ASSERT_NE(level, nullptr);
  ASSERT_TRUE(level->gameCamera && level->gameCamera->cam);
  level->gameCamera->CustomUpdate(1.0f, 1.0f);
  const engine::Camera& cam = *level->gameCamera->cam;
  struct ScreenSize {
    const char* name;
    float w, h;
  };
  for (const ScreenSize& screen : {ScreenSize{"16:9", 1280, 720}, ScreenSize{"4:3", 1024, 768}}) {
    SCOPED_TRACE(screen.name);
    const engine::CameraView view = cam.View(screen.w, screen.h);
    const float band = screen.w * game::HudUi::kBorderScreenFraction;
    for (const auto& bot : level->enemies) {
      ASSERT_TRUE(bot);
      auto colliders = bot->gameObject().GetComponentsInChildren<engine::Collider2D>();
      ASSERT_FALSE(colliders.empty()) << bot->gameObject().name;
      engine::Bounds2D box = colliders.front()->bounds();
      for (const engine::Collider2D* c : colliders) {
        const engine::Bounds2D b = c->bounds();
        box.min = {std::min(box.min.x, b.min.x), std::min(box.min.y, b.min.y)};
        box.max = {std::max(box.max.x, b.max.x), std::max(box.max.y, b.max.y)};
      }
      const engine::Vector3 lo = view.WorldToScreen({box.min.x, box.min.y, 0.0f});
      const engine::Vector3 hi = view.WorldToScreen({box.max.x, box.max.y, 0.0f});
      // The tracker rule: hidden strictly inside on the left and right, from the band's line up
      // at the bottom, strictly below it at the top.
      EXPECT_TRUE(lo.x > band && hi.x < screen.w - band && lo.y >= band && hi.y < screen.h - band)
          << bot->gameObject().name << " spans x " << lo.x << ".." << hi.x << ", y " << lo.y << ".." << hi.y
          << " on a " << screen.w << "x" << screen.h << " screen with a " << band << " px band";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Configured, LevelStartView, ::testing::ValuesIn(ConfiguredLevels()),
                         LevelTestName);

INSTANTIATE_TEST_SUITE_P(Configured, LevelIsWinnable, ::testing::ValuesIn(ConfiguredLevels()),
                         LevelTestName);

}  // namespace
