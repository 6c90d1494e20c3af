// Levels played through the real scenes: aiming with a drag kills, a win runs the door timeline
// to the result screen, a death ends on the game-over screen, and the level controller keeps the
// match records and picks the input mode from the profile.
#include <cmath>

#include "engine/core/Time.hpp"
#include "game/bots/Bot.hpp"
#include "game/combat/Arrow.hpp"
#include "game/combat/AvatarArcher.hpp"
#include "game/combat/EventDispatcher.hpp"
#include "game/combat/HandyMaths.hpp"
#include "game/input/PlayerInput_Drag.hpp"
#include "game/input/PlayerInput_Tap.hpp"
#include "game/ui/GameOverUi.hpp"
#include "game/ui/GameUi.hpp"
#include "game/ui/HudUi.hpp"
#include "game/ui/LevelCompleteUi.hpp"
#include "game/world/CoinPickup.hpp"
#include "engine/physics2d/Collider2D.hpp"
#include "game/world/Door.hpp"
#include "game/world/GameCamera.hpp"
#include "play/support/LevelSession.hpp"

namespace {

using engine::Vector2;
using game::Avatar;
using game::LevelManager;

class LevelFlow : public testing_support::LevelSession {
 protected:
  /// Lands a killing blow through the avatar's own damage path.
  void Kill(Avatar& a) {
    auto parts = a.gameObject().GetComponentsInChildren<game::EventDispatcher>();
    ASSERT_FALSE(parts.empty());
    parts.front()->OnDamaged(1000, nullptr);
    ASSERT_TRUE(a.Dead());
  }
  Avatar& EnemyAvatar(LevelManager& level, int i) { return *level.enemies.at(i)->avatar; }
  const game::MatchRecords& Match() { return gm->postgameData.matchRecords; }
};

TEST_F(LevelFlow, AScriptedDragAimsShootsAndKillsAnEnemy) {
  LevelManager* level = EnterLevel("Level 1");
  ASSERT_NE(level, nullptr);
  game::AvatarArcher& player = *level->playerAvatar;
  Avatar& target = EnemyAvatar(*level, 0);
  const float width = static_cast<float>(engine::Screen::width());
  const Vector2 press{width * 0.5f, engine::Screen::height() * 0.5f};

  for (int shot = 0; shot < 6 && !target.Dead(); ++shot) {
    const engine::Vector3 from = player.arrowAnchor->position();
    const engine::Vector3 to = target.CenterTransform()->position();
    // An arc of 35 degrees or more (it drops onto a figure that leans back from a hit): drag
    // direction is the launch direction, its length the power.
    Vector2 v{};
    for (float angle = 35.0f; angle <= 70.0f; angle += 1.0f) {
      v = game::HandyMaths::CalcBallisticVelocityVector2D({from.x, from.y}, {to.x, to.y}, angle, 1.0f);
      if (v.magnitude() <= player.maxForce * 0.95f) break;
    }
    const float forceT = v.magnitude() / player.maxForce;
    Drag(press, press + v.normalized() * (forceT * 0.15f * width));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "slow motion ends with the release";
    ASSERT_TRUE(RunUntil([&] { return !player.CurrentArrow() || !player.CurrentArrow()->IsFlying(); }, 4.0f));
    world.Seconds(0.3f);
  }
  EXPECT_TRUE(target.Dead());
  EXPECT_EQ(level->EnemiesKilledCount(), 1);
  EXPECT_GT(Match().maxDamage, 0);
  EXPECT_FALSE(level->ending()) << "one enemy still stands";
}

TEST_F(LevelFlow, WinningRunsTheDoorTimelineToTheLevelCompleteScreen) {
  LevelManager* level = EnterLevel("Level 1", 3);
  ASSERT_NE(level, nullptr);
  world.Frames(3);  // past the creation frame, in which hits are refused
  Kill(EnemyAvatar(*level, 0));
  world.Seconds(0.5f);
  ASSERT_EQ(level->EnemiesKilledCount(), 1);
  ASSERT_FALSE(level->ending());

  Kill(EnemyAvatar(*level, 1));  // t = 0
  EXPECT_TRUE(level->ending());
  world.Seconds(0.35f);
  EXPECT_GE(level->coins().size(), 2u) << "both drops are out: 1-4 coins each, 0.1 s apart";
  ASSERT_FALSE(level->door->gettingIn());
  world.Seconds(1.0f);  // t = 1.35: coins are on their way, the door still closed
  EXPECT_FALSE(level->door->col->enabled());
  world.Seconds(1.0f);  // t = 2.35: open, the camera looks at it
  EXPECT_TRUE(level->door->col->enabled());
  EXPECT_TRUE(level->coins().empty()) << "every coin reached the player";
  EXPECT_GT(gm->postgameData.coinsCollected, 0);
  world.Seconds(1.0f);  // t = 3.35: the pull runs
  EXPECT_TRUE(level->door->gettingIn());
  game::LevelCompleteUi* result = gm->gameUi->levelCompleteUi();
  EXPECT_FALSE(result->gameObject().activeSelf());
  world.Seconds(0.7f);  // t = 4.05
  EXPECT_FALSE(result->gameObject().activeSelf()) << "not before the door's entry time";
  world.Seconds(0.3f);  // t = 4.35
  EXPECT_TRUE(result->gameObject().activeSelf());
  EXPECT_EQ(gm->playerData.LevelProgress, 4);
  EXPECT_EQ(gm->postgameData.waveNumber, 1);
  const std::string stored = settings.GetString(game::PlayerData::StoreKeyForSlot(0));
  EXPECT_NE(stored.find("\"LevelProgress\":4"), std::string::npos) << stored;
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(LevelFlow, DeathShowsGameOverAndSavesRecordsWithProgressUnchanged) {
  LevelManager* level = EnterLevel("Level 1", 2);
  ASSERT_NE(level, nullptr);
  world.Frames(3);
  // The player's own running totals arrive as events; the best combo of the match is kept.
  game::AvatarArcher& player = *level->playerAvatar;
  player.OnTotalDamageDealtChanged.Invoke(player, 40);
  player.OnHitEnemyOnCriticalPart.Invoke(player, 3);
  player.OnHitComboChanged.Invoke(player, 5);
  player.OnHitComboChanged.Invoke(player, 2);
  EXPECT_EQ(Match().maxDamage, 40);
  EXPECT_EQ(Match().maxCrits, 3);
  EXPECT_EQ(Match().maxHitCombos, 5);

  Kill(player);
  world.Frames(2);
  Kill(EnemyAvatar(*level, 0));  // a death while the player lies dead ends nothing twice
  world.Seconds(0.9f);
  game::GameOverUi* over = gm->gameUi->gameOverUi();
  EXPECT_FALSE(over && over->gameObject().activeSelf());
  world.Seconds(0.3f);
  ASSERT_NE(over, nullptr);
  EXPECT_TRUE(over->gameObject().activeSelf());
  EXPECT_FALSE(gm->gameUi->hudUi()->gameObject().activeSelf());
  EXPECT_EQ(gm->playerData.LevelProgress, 2);
  EXPECT_EQ(gm->playerData.Records.maxHitCombos, 5);
  EXPECT_EQ(gm->playerData.Records.maxDamage, 40);
  const std::string stored = settings.GetString(game::PlayerData::StoreKeyForSlot(0));
  EXPECT_NE(stored.find("\"maxHitCombos\":5"), std::string::npos) << stored;
  int failures = 0;
  for (const auto& e : analytics.events) failures += e.kind == platform::AnalyticsEventKind::LevelFailed;
  EXPECT_EQ(failures, 1);
}

TEST_F(LevelFlow, TheInputModeCanBeSwitchedDuringTheLevel) {
  LevelManager* level = EnterLevel("Level 1");
  ASSERT_NE(level, nullptr);
  game::HudUi* hud = gm->gameUi->hudUi();
  level->ChangeInputToTap();
  world.Frames(1);
  auto* tap = dynamic_cast<game::PlayerInput_Tap*>(level->playerInput());
  ASSERT_NE(tap, nullptr);
  EXPECT_NE(tap, level->tapPlayerInput.get()) << "a new component on the controller's object";
  EXPECT_FALSE(level->dragPlayerInput) << "the mode in use was removed";
  EXPECT_FALSE(hud->joystickTop->activeSelf());
  // A tap nocks at once and a release shoots: the new mode hears the presses.
  const Vector2 centre{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
  Drag(centre, centre + Vector2{100.0f, 60.0f}, 2, 20);
  ASSERT_NE(level->playerAvatar->CurrentArrow(), nullptr);
  EXPECT_TRUE(level->playerAvatar->CurrentArrow()->IsFlying());

  level->ChangeInputToJoystick();
  world.Frames(1);
  EXPECT_NE(dynamic_cast<game::PlayerInput_Drag*>(level->playerInput()), nullptr);
  EXPECT_TRUE(hud->joystickTop->activeSelf());
  EXPECT_EQ(gm->gameUi->OnInputDown.size(), 1u) << "only the mode in use listens";
}

struct ControlCase {
  const char* stored;
  bool tap;
};
class LevelControlType : public testing_support::LevelSession,
                         public ::testing::WithParamInterface<ControlCase> {};

TEST_P(LevelControlType, PicksTheInputModeFromTheProfile) {
  const ControlCase c = GetParam();
  LevelManager* level = EnterLevel("Level 1", 1, c.stored);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->playerInput() == level->tapPlayerInput.get(), c.tap);
  EXPECT_EQ(level->playerInput() == level->dragPlayerInput.get(), !c.tap);
  EXPECT_EQ(gm->gameUi->hudUi()->joystickTop->activeSelf(), !c.tap) << "the tap mode hides the joystick";
  ASSERT_NE(gm->gameUi->cam.get(), nullptr);
  EXPECT_EQ(gm->gameUi->cam.get(), level->gameCamera->cam.get()) << "the UI root took the level camera";
}

INSTANTIATE_TEST_SUITE_P(StoredValues, LevelControlType,
                         ::testing::Values(ControlCase{"Tap", true}, ControlCase{"Joystick", false},
                                           ControlCase{"Wheel", false}));

}  // namespace
