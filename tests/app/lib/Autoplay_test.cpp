// The built-in player: its shot finder against real arrows, its give-up rule, and whole headless
// runs of the game from a fresh store through the tutorial and the first level.
#include "app/lib/Autoplay.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/lib/App.hpp"
#include "app/lib/AppOptions.hpp"
#include "app/lib/AutoplayAim.hpp"
#include "engine/core/KeyValueStore.hpp"
#include "game/combat/Arrow.hpp"
#include "game/combat/Avatar.hpp"
#include "game/combat/EventDispatcher.hpp"
#include "game/combat/HitData.hpp"
#include "game/profile/ItemLibrary.hpp"
#include "game/profile/PlayerData.hpp"
#include "game/support/CombatWorld.hpp"
#include "play/support/LevelSession.hpp"
#include "support/TestWorld.hpp"

namespace app {
namespace {

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using testing_support::CombatWorld;

// Builds an avatar with 100 health and a body box 0.8 wide and 2 high, centred on pos. The root
// stays inactive until the body, its dispatcher and the health are in place, so nothing becomes
// active on a half-built target.
game::Avatar* MakeTarget(CombatWorld& cw, Vector2 pos) {
  SceneObject* root = cw.w.Create("Target");
  root->SetActive(false);
  root->transform().SetPosition(Vector3(pos.x, pos.y, 0));
  SceneObject* body = cw.Box("TargetBody", pos, Vector2(0.8f, 2.0f), 0.0f, &root->transform());
  body->AddComponent<game::EventDispatcher>();
  auto* a = root->AddComponent<game::Avatar>();
  a->totalHealth = 100;
  root->SetActive(true);
  return a;
}

// Solves a shot for each layout, then fires a real arrow at the solved velocity and checks that it
// reaches the target and costs it health. Two layouts must give no shot, so a solver that answers
// regardless fails as well.
TEST(AutoplayAim, AFoundShotIsOneTheArrowReallyLandsOnTheTarget) {
  struct Case {
    const char* what;
    Vector2 target;
    std::vector<std::pair<Vector2, Vector2>> walls;  // centre, size
    bool expectShot;
  };
  // In "boxed in" the walls reach up to y = 5, and the lid covers x = 10.25 to 13.75, from the
  // outer face of one wall to that of the other, with its underside at 4.95. That leaves no gap
  // from above.
  const Case cases[] = {
      {"open ground", {12, 1}, {}, true},
      {"to the left and below", {-9, -3}, {}, true},
      {"over a wall", {12, 1}, {{{6, 1.5f}, {0.5f, 5.0f}}}, true},
      {"under a low ceiling", {10, 1}, {{{5, 4.0f}, {14.0f, 0.5f}}}, true},
      {"boxed in", {12, 1}, {{{10.5f, 1}, {0.5f, 8}}, {{13.5f, 1}, {0.5f, 8}}, {{12, 5.2f}, {3.5f, 0.5f}}}, false},
      {"out of reach", {90, 0}, {}, false},
  };
  const Vector2 from{0, 1};
  const float maxForce = 24.0f;
  for (const Case& c : cases) {
    // A fresh world for each case keeps the walls and arrows of one layout out of the next.
    CombatWorld cw;
    game::Avatar* target = MakeTarget(cw, c.target);
    cw.Box("Floor", {0, -6}, {400, 1});
    for (const auto& [centre, size] : c.walls) cw.Box("Wall", centre, size);
    cw.w.Frames(1);
    const std::optional<autoplay_aim::Shot> shot = autoplay_aim::SolveShot(from, maxForce, *target, nullptr);
    EXPECT_EQ(shot.has_value(), c.expectShot) << c.what;
    // Whether a missing shot was expected is already judged above; there is just nothing to fire.
    if (!shot) continue;
    EXPECT_EQ(shot->hits, target) << c.what;
    EXPECT_GE(shot->forceT, autoplay_aim::kMinForceT) << c.what;
    EXPECT_LE(shot->forceT, autoplay_aim::kMaxForceT) << c.what;
    // forceT is the share of maxForce used as speed: 0.5 would mean 12 of the 24.
    EXPECT_NEAR(shot->velocity.magnitude(), shot->forceT * maxForce, 1e-3f) << c.what;

    game::Arrow* arrow = cw.Shoot(from, shot->velocity);
    game::Avatar* landedOn = nullptr;
    // Climbs from the dispatcher that was hit to the avatar above it. A hit without a dispatcher
    // leaves landedOn null, which fails the comparison below.
    arrow->LandCallback.Add([&](const game::HitData& h) {
      if (h.HitDispatcher) landedOn = h.HitDispatcher->gameObject().GetComponentInParent<game::Avatar>();
    });
    // The bound keeps an arrow that never lands from hanging the test.
    cw.FramesUntil([&] { return !arrow->IsFlying(); }, 60 * 6);
    EXPECT_EQ(landedOn, target) << c.what;
    EXPECT_LT(target->Health(), 100) << c.what;
  }
}

TEST(AutoplayAim, ATracedPathStopsAtTheFirstSolidThingAndPassesTriggers) {
  CombatWorld cw({0, 0});
  game::Avatar* target = MakeTarget(cw, {10, 0});
  SceneObject* trigger = cw.Box("Trigger", {3, 0}, {0.5f, 4});
  trigger->GetComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
  cw.w.Frames(1);
  autoplay_aim::PathEnd end = autoplay_aim::TracePath({0, 0}, {20, 0}, nullptr);
  EXPECT_TRUE(end.landed);
  EXPECT_EQ(end.enemy, target);
  // The body is 0.8 wide around x = 10, so its near face is at 9.6, and at speed 20 the path needs
  // 0.48 seconds to get there. The trigger at x = 3 lies on the way and must not stop it.
  EXPECT_NEAR(end.point.x, 9.6f, 1e-3f);
  EXPECT_NEAR(end.time, 9.6f / 20.0f, 1e-3f);

  cw.Box("Wall", {6, 0}, {0.5f, 4});
  cw.w.Frames(1);
  end = autoplay_aim::TracePath({0, 0}, {20, 0}, nullptr);
  EXPECT_TRUE(end.landed);
  EXPECT_EQ(end.enemy, nullptr);
  // The wall is 0.5 wide around x = 6, so the path ends at its near face, 5.75. It has landed, but
  // on no enemy.
  EXPECT_NEAR(end.point.x, 5.75f, 1e-3f);

  // The last argument limits the trace to one second, so at speed 20 the free path ends at x =
  // -20.
  end = autoplay_aim::TracePath({0, 0}, {-20, 0}, nullptr, {}, 1.0f);
  EXPECT_FALSE(end.landed) << "nothing that way within a second";
  EXPECT_NEAR(end.point.x, -20.0f, 1e-3f);
}

// Nothing happens in this world, so the player must report an error once 20 frames pass without
// progress. The loop allows 30 frames and ends early when the error appears; giving up this way
// does not count as finished.
TEST(Autoplay, GivesUpWhenNothingMoves) {
  testing_support::TestWorld world;
  AutoplayOptions o;
  o.stuckFrames = 20;
  Autoplay player(o);
  for (int i = 0; i < 30 && player.error().empty(); ++i) {
    player.BeforeFrame();
    world.Frames(1);
  }
  EXPECT_NE(player.error().find("no progress for 20 frames"), std::string::npos) << player.error();
  EXPECT_FALSE(player.finished());
  EXPECT_EQ(Autoplay::SummaryLine(3, 1, 42), "autoplay: completed 3, failed 1, frames 42");
}

// The code starts at -1, which no test here accepts, so a result that was never set cannot pass
// for success.
struct GameRun {
  int code = -1;
  std::string out, err;
};

// Plays one whole game, headless whatever the caller set, and returns its exit code with all it
// printed. The options are taken by value, so the caller's own copy stays usable for another run.
GameRun RunGame(AppOptions o) {
  o.headless = true;
  GameRun r;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  {
    // The inner scope destroys the game before the captures are read, so anything it prints or
    // saves while closing is done by the time the caller looks.
    App game(std::move(o));
    r.code = game.Run();
  }
  r.err = testing::internal::GetCapturedStderr();
  r.out = testing::internal::GetCapturedStdout();
  return r;
}

// A file that cannot be opened gives an empty string, so a search for expected text in it fails.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(AutoplayRun, AFreshPlayerGetsThroughTheTutorialAndTheFirstLevel) {
  testing_support::TempFolder folder;
  AppOptions o;
  o.autoplay = true;
  o.levels = 2;
  o.seed = 1;
  o.seedGiven = true;
  o.frames = 60 * 120;  // a bound: both levels take well under a minute of play
  o.dataDir = folder.path().string();
  const GameRun r = RunGame(o);
  EXPECT_EQ(r.code, 0) << r.err;
  const std::string head = "autoplay: completed 2, failed 0, frames ";
  // Searching backwards from position 0 can match only at the very start, so 0 means that the
  // output begins with head.
  ASSERT_EQ(r.out.rfind(head, 0), 0u) << r.out;
  // Cuts out the rest of the first line with its newline, such as "3100\n". Without any newline,
  // npos + 1 wraps to 0 and the length becomes huge, so the whole rest is taken and the check
  // below refuses it.
  const std::string count = r.out.substr(head.size(), r.out.find('\n') + 1 - head.size());
  ASSERT_TRUE(count.size() >= 2 && count.back() == '\n' &&
              count.find_first_not_of("0123456789") == count.size() - 1)
      << "one line, ending in the frame count: " << r.out;
  EXPECT_LT(std::stoi(count), o.frames) << "it stopped at the second level end";
  EXPECT_NE(r.err.find("autoplay: Tutorial completed"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("autoplay: Level 1 completed"), std::string::npos) << r.err;
  const std::string saved = ReadFile(folder.path() / "settings.json");
  // The profile is JSON kept as a string inside the settings JSON, so its quotes are escaped and
  // the file holds a backslash before the quote.
  EXPECT_NE(saved.find("LevelProgress\\\":2"), std::string::npos) << "the profile is saved as in normal play: " << saved;
}

// TEST_F uses the fixture's class name as the suite name, so this gives the level session a name
// of its own.
class AutoplayInLevel : public testing_support::LevelSession {};

TEST_F(AutoplayInLevel, ALevelWithoutProgressIsLeftThroughTheMenuButtonAndCountsAsFailed) {
  ASSERT_NE(EnterLevel("Level 1"), nullptr);
  AutoplayOptions o;
  o.giveUpFrames = 45;  // shorter than any kill
  o.levels = 1;
  Autoplay player(o);
  for (int i = 0; i < 60 * 10 && !player.finished(); ++i) {
    player.BeforeFrame();
    world.Frames(1);
  }
  ASSERT_TRUE(player.finished()) << Scene();
  EXPECT_EQ(player.failed(), 1);
  ASSERT_EQ(player.results().size(), 1u);
  EXPECT_TRUE(player.results()[0].abandoned);
  EXPECT_EQ(player.results()[0].scene, "Level 1");
  // Abandoning a level is an ordinary result that counts as failed; error stays empty, unlike in
  // the stuck case above.
  EXPECT_TRUE(player.error().empty()) << player.error();
  // The player may be finished before the scene has changed, so the menu gets up to five seconds
  // to appear.
  EXPECT_TRUE(RunUntilScene("Menu", 5.0f)) << Scene();
}

TEST(AutoplayRun, ItVisitsTheMenusAndPlaysTheControlItChoseInTheSettings) {
  testing_support::TempFolder folder;
  AppOptions o;
  o.autoplay = true;
  o.levels = 2;
  o.seed = 1;
  o.seedGiven = true;
  o.frames = 60 * 120;
  o.dataDir = folder.path().string();
  o.controls = "Tap";
  const GameRun tap = RunGame(o);
  EXPECT_EQ(tap.code, 0) << tap.err;
  EXPECT_EQ(tap.out.rfind("autoplay: completed 2, failed 0, frames ", 0), 0u) << tap.out;
  // The new player's tutorial came before the menus: left at once, uncounted, and played again.
  EXPECT_NE(tap.err.find("autoplay: opened EquipmentUi UpgradesUi StoreUi MainMenuUi SettingsUi; control Tap"),
            std::string::npos)
      << tap.err;
  EXPECT_NE(tap.err.find("autoplay: Tutorial completed"), std::string::npos) << tap.err;
  // The raw string keeps its backslashes, matching the escaped quotes of the stored profile.
  EXPECT_NE(ReadFile(folder.path() / "settings.json").find(R"(\"ControlType\":\"Tap\")"), std::string::npos);

  // The next run, on the stored Tap profile, switches back through the settings.
  o.controls = "Joystick";
  // Only the control and the level count change; the folder, seed and frame bound carry over from
  // the first run.
  o.levels = 1;
  const GameRun joystick = RunGame(o);
  EXPECT_EQ(joystick.code, 0) << joystick.err;
  EXPECT_NE(joystick.err.find("SettingsUi; control Joystick"), std::string::npos) << joystick.err;
  EXPECT_EQ(joystick.out.rfind("autoplay: completed 1, failed 0, frames ", 0), 0u) << joystick.out;
}

// Running out of frames is a normal end: the exit code is 0 and both summary lines are still
// printed, here compared in full.
TEST(AutoplayRun, AFrameBoundStopsItWithTheSummary) {
  testing_support::TempFolder folder;
  AppOptions o;
  o.autoplay = true;
  o.frames = 200;  // the splash and its notice only
  o.dataDir = folder.path().string();
  const GameRun r = RunGame(o);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "autoplay: completed 0, failed 0, frames 200\nautoplay: coins picked 0, balance 0, items bought 0\n");
}

// Follows the coins from the printed totals to the saved profile: the balance must match the
// store, and the price of the items bought must account for the difference from the coins picked.
TEST(AutoplayRun, CoinsPickedUpEndInTheBalanceAndBuyItemsThroughTheEquipmentScreens) {
  testing_support::TempFolder folder;
  AppOptions o;
  o.autoplay = true;
  o.levels = 12;
  o.seed = 1;
  o.seedGiven = true;
  // 43200 frames, or twelve minutes at 60 frames a second: one minute for each level.
  o.frames = 60 * 60 * 12;
  o.dataDir = folder.path().string();
  const GameRun r = RunGame(o);
  ASSERT_EQ(r.code, 0) << r.err;
  int picked = -1, balance = -1, bought = -1;
  // The leading newline skips the first summary line and finds the coins line only at the start of
  // a line.
  const size_t at = r.out.find("\nautoplay: coins picked ");
  ASSERT_NE(at, std::string::npos) << r.out;
  // sscanf returns how many numbers it read, so 3 means that none of them is left at -1.
  ASSERT_EQ(std::sscanf(r.out.c_str() + at, "\nautoplay: coins picked %d, balance %d, items bought %d", &picked,
                        &balance, &bought),
            3)
      << r.out;
  EXPECT_GT(picked, 0);
  EXPECT_GE(bought, 1) << "twelve levels pay for the cheapest item";

  // A separate store reads the folder again, so the checks below see what was written to disk and
  // not the state of the finished game.
  engine::KeyValueStoreOptions so;
  so.folder = folder.path().string();
  engine::KeyValueStore store(so);
  store.Load();
  game::PlayerData saved = game::PlayerData::LoadPlayerData(0, {.settings = &store, .utcNowTicks = {}, .random = {}});
  EXPECT_EQ(saved.GetCurrencyAmount("Coins"), balance);
  const game::ItemSaveData& items = saved.GetItemData("Equipment");
  // Owned: the default bow, the free cap from the tutorial, and what was bought, each worn.
  ASSERT_EQ(items.OwnedItems.size(), 2u + static_cast<size_t>(bought));
  int spent = 0;
  for (const std::string& id : items.OwnedItems) {
    if (id == "bow_wood" || id == "hat_cap") continue;
    const game::ItemData* item = game::ItemLibrary::Find(id);
    ASSERT_NE(item, nullptr) << id;
    spent += item->cost.Amount;
    // The worn items are held as optionals, so the id is wrapped in one to compare; an empty entry
    // equals no id.
    EXPECT_NE(std::find(items.EquippedItems.begin(), items.EquippedItems.end(), std::optional<std::string>(id)),
              items.EquippedItems.end())
        << id << " was bought but is not worn";
  }
  // This holds only if the profile starts without coins and picking them up is the only income:
  // 300 picked and 250 spent would leave 50.
  EXPECT_EQ(balance, picked - spent);
}

}  // namespace
}  // namespace app
