/*
 * Checks a bot's sight, start-up, death handling and limb poses in a small simulated world with a
 * player near x = 0 and the bot to its right. A test builds its BotWorld, places the bot, then
 * calls Init, which hands the bot its enemy and starts its brain. Frames run before the sight
 * questions, and the answers come from the colliders then in the scene. Cases that loop build a
 * new world each time, so a wall or a dead player never carries over.
 */
#include "game/bots/Bot.hpp"

#include <gtest/gtest.h>

#include "game/bots/BotWorld.hpp"
#include "game/combat/Rigidbody2DBalance.hpp"

using engine::Vector2;
using engine::Vector3;
using game::Bot;
using game::LayerMaskData;
using testing_support::BotWorld;

namespace {

// Negative, so it can't equal a layer number; 0 would be ambiguous, as layers count from 0.
constexpr int kNoWall = -1;

TEST(Bot, SightIsTheFirstColliderOnTheRayBeingThePlayers) {
  struct Case {
    const char* name;
    float distance;  // from the player to the bot
    int wallLayer;   // a wall halfway between, or kNoWall
    int mask;        // the bot's sightMask
    bool playerDead;
    bool seen;
  };
  const int kDefault = Bot::kDefaultSightMask;
  // Masks hold one bit per layer: a wall on layer 5 is noticed only if bit 1 << 5 = 32 is set.
  const int kLevelOnly = 1 << game::figure_layers::kLevel;
  for (const Case& c : {
           Case{"open ground, near", 6.0f, kNoWall, kDefault, false, true},
           Case{"open ground, far", 400.0f, kNoWall, kDefault, false, true},
           Case{"wall on the level layer, in the mask", 6.0f, game::figure_layers::kLevel, kDefault, false, false},
           Case{"wall on a layer the mask leaves out", 6.0f, 5, kDefault, false, true},
           Case{"another enemy's layer in the mask blocks too", 6.0f, game::figure_layers::kEnemy,
                kDefault | (1 << game::figure_layers::kEnemy), false, false},
           Case{"mask without the player's layer", 6.0f, kNoWall, kLevelOnly, false, false},
           Case{"dead player", 6.0f, kNoWall, kDefault, true, false},
       }) {
    SCOPED_TRACE(c.name);
    BotWorld w;
    Bot* bot = w.PlainBot({c.distance, 0.0f});
    bot->sightMask.layerMask = c.mask;
    if (c.wallLayer != kNoWall) w.Wall(c.distance * 0.5f, c.wallLayer);
    bot->Init(*w.player);
    w.cw.w.Frames(2);
    if (c.playerDead) {
      // The kill comes after Init, so the bot does have an enemy and a false answer must come from
      // the death.
      w.Kill(*w.player);
      ASSERT_TRUE(w.player->Dead());
    }
    EXPECT_EQ(bot->IsPlayerInSight(), c.seen);
  }
}

TEST(Bot, SightAnswersFalseWithoutAnEnemyAndFollowsTheMaskArgument) {
  BotWorld w;
  Bot* bot = w.PlainBot({6.0f, 0.0f});
  w.cw.w.Frames(1);
  EXPECT_FALSE(bot->IsPlayerInSight()) << "before Init there is no enemy";
  bot->Init(*w.player);
  w.Wall(3.0f);
  w.cw.w.Frames(1);
  // Leaves out the level layer, so the wall at x = 3, which blocks the default mask, no longer
  // hides the player 6 units away.
  const LayerMaskData playerOnly{1 << game::figure_layers::kPlayer};
  EXPECT_FALSE(bot->IsPlayerInSight());
  EXPECT_TRUE(bot->IsPlayerInSight(Bot::kUnlimitedSight, &playerOnly)) << "the argument replaces sightMask";
  EXPECT_FALSE(bot->IsPlayerInSight(1.0f, &playerOnly)) << "too short to reach the player";
}

TEST(Bot, AZeroLengthSightRayCountsOnlyAColliderItStartsIn) {
  BotWorld w;
  Bot* bot = w.PlainBot({6.0f, 0.0f});
  bot->Init(*w.player);
  w.cw.w.Frames(1);
  const Vector3 inPlayer = w.player->Torso()->transform().position() + Vector3(0.0f, 0.4f, 0.0f);
  const Vector3 inAir(0.0f, 8.0f, 0.0f);
  // Start and end coincide, so the ray has no direction and only a collider around that point can
  // count.
  EXPECT_TRUE(bot->IsPlayerInSight(Bot::kUnlimitedSight, inPlayer, inPlayer));
  EXPECT_FALSE(bot->IsPlayerInSight(Bot::kUnlimitedSight, inAir, inAir));
}

// A bot that records what the base calls on it.
class RecordingBot : public Bot {
 public:
  int brainStarts = 0, brainEnds = 0, deaths = 0;

 protected:
  engine::Routine IBrainLoop() override {
    ++brainStarts;
    // The count after this await rises only once the base loop has run to its end, so brainEnds
    // also shows that the plain brain finishes.
    co_await Bot::IBrainLoop();
    ++brainEnds;
  }
  void OnDead(game::Avatar&) override { ++deaths; }
};

TEST(Bot, InitFillsHealthRunsTheDerivedBrainAndHearsItsOwnDeathOnce) {
  BotWorld w;
  game::AvatarArcher* a = game::BuildEnemyArcher(w.cw.w.scene(), nullptr, {});
  // Attached before Awaken and with avatar unset, so waking has to find the archer on the same
  // object.
  auto* bot = static_cast<RecordingBot*>(a->gameObject().AttachDeferred(std::make_unique<RecordingBot>()));
  a->gameObject().transform().SetPosition({6.0f, 0.0f, 0.0f});
  a->gameObject().Awaken();
  EXPECT_EQ(bot->avatar.get(), a) << "an unset avatar is the one on the bot's object";
  // Starts at 5 of 30, so the full 30 read after Init can only come from a refill.
  a->SetHealth(5, 30);

  bot->Init(*w.player);
  EXPECT_EQ(bot->Enemy(), w.player);
  EXPECT_EQ(a->Health(), 30);
  // No frame has run since Init, so the brain must start inside that call.
  EXPECT_EQ(bot->brainStarts, 1);
  w.cw.w.Frames(3);
  EXPECT_EQ(bot->brainEnds, 1);

  w.Kill(*a);
  w.Kill(*a);
  EXPECT_EQ(bot->deaths, 1);
}

TEST(Bot, PlainStandingBotSurvivesTheLevelFlow) {
  BotWorld w;
  Bot* bot = w.PlainBot({5.0f, 0.0f});
  bot->Init(*w.player);
  w.cw.w.Seconds(2.0f);
  // A static_cast keeps null as null, so the assertion below checks that an avatar is set, not
  // which type it has.
  auto* ragdoll = static_cast<game::AvatarRagdoll*>(bot->avatar.get());
  ASSERT_NE(ragdoll, nullptr);
  EXPECT_NEAR(ragdoll->Torso()->transform().position().y, 1.26f, 0.05f) << "still standing";
  EXPECT_TRUE(bot->IsPlayerInSight());
  engine::Engine::Get().Destroy(&bot->gameObject());
  w.cw.w.Frames(1);
  w.Kill(*w.player);  // the player's death after the bot is gone reaches nobody
}

TEST(Bot, LimbOverrideTakesTheAngleAndTimeAndOnlyAPositiveForce) {
  struct Case {
    float force;
    float strengthAfter;
  };
  for (const Case& c : {Case{-1.0f, 50.0f}, Case{0.0f, 50.0f}, Case{30.0f, 30.0f}}) {
    SCOPED_TRACE(c.force);
    BotWorld w;
    Bot* bot = w.PlainBot({5.0f, 0.0f});
    auto* limb = static_cast<game::AvatarRagdoll*>(bot->avatar.get())->Torso()->GetComponent<game::Rigidbody2DBalance>();
    ASSERT_NE(limb, nullptr);
    // Differs from each force in the table, so a kept strength (50) can be told from a replaced
    // one (30).
    limb->overrideForce = 50.0f;
    Bot::LimbOverride o;
    EXPECT_FLOAT_EQ(o.force, -1.0f) << "the default keeps the strength";
    o.limb = limb;
    o.angle = 25.0f;
    o.force = c.force;
    o.ApplyOverride(1.5f);
    EXPECT_FLOAT_EQ(limb->overrideTimer, 1.5f);
    EXPECT_FLOAT_EQ(limb->overrideAngle, 25.0f);
    EXPECT_FLOAT_EQ(limb->overrideForce, c.strengthAfter);
  }
  Bot::LimbOverride empty;
  empty.ApplyOverride(1.0f);  // no limb: nothing to pose
}

}  // namespace
