/*
 * Tests a thrown rock by itself and then the golem that throws it, at 50 physics steps per second.
 * DropRock takes a rock from the object pool and sets its speed, so damage, removal and the launch
 * arc can be checked without a golem. The golem tests read the moment of a throw from the number
 * of spawned rocks, and the wind-up from the override on a limb.
 */
#include "game/bots/BotGolem.hpp"

#include <gtest/gtest.h>

#include "engine/physics2d/Collision2D.hpp"
#include "game/bots/GolemRockProjectile.hpp"
#include "game/bots/MoverWorld.hpp"
#include "game/combat/Rigidbody2DBalance.hpp"

using engine::Vector2;
using engine::Vector3;
using game::GolemRockProjectile;
using testing_support::DamageCounter;
using testing_support::MoverWorld;

namespace {

// Counts touches separately from damage, which lets a test prove that the rock really came back
// and did no harm the second time.
class ContactCounter : public engine::Component {
 public:
  ENGINE_COMPONENT(ContactCounter)
  void OnCollisionEnter2D(const engine::Collision2D&) override { ++contacts; }
  int contacts = 0;
};

// The rock belongs to the object pool and returns there by itself after its first contact, so the
// caller must not destroy it.
GolemRockProjectile* DropRock(Vector2 at, Vector2 velocity) {
  engine::SceneObject* o = engine::ObjectPool::Spawn(testing_support::kTestRock, {at.x, at.y, 0.0f});
  auto* rock = o->GetComponent<GolemRockProjectile>();
  rock->body->SetVelocity(velocity);
  return rock;
}

TEST(GolemRockProjectile, DamagesOnceAFlightAndOnlyWhenFastEnough) {
  struct Case {
    const char* name;
    Vector2 velocity;
    int hits;
  };
  for (const Case& c : {Case{"fast, bouncing twice", {0.0f, -12.0f}, 1}, Case{"too slow", {0.0f, -1.0f}, 0}}) {
    SCOPED_TRACE(c.name);
    MoverWorld w;
    // A damageable slab 0.4 below the rock; a lid above makes a fast rock bounce back onto it.
    engine::SceneObject* slab = w.cw.Box("slab", {30.0f, 4.0f}, {3.0f, 0.4f});
    DamageCounter damage(*slab->AddComponent<game::EventDispatcher>());
    auto* touches = slab->AddComponent<ContactCounter>();
    // The gap runs from the slab's top at 4.2 to the lid's lower face at 7.0.
    w.cw.Box("lid", {30.0f, 7.2f}, {3.0f, 0.4f});
    GolemRockProjectile* rock = DropRock({30.0f, 4.55f}, c.velocity);
    // These 2 s are less than the 3 s a rock stays after its first contact, so it is still out of
    // the pool when its fields are read.
    w.Step(100);
    if (c.hits > 0) {
      EXPECT_GE(touches->contacts, 2) << "the rock met the slab more than once";
    }
    EXPECT_EQ(damage.hits, c.hits);
    EXPECT_EQ(damage.total, c.hits * rock->damage);
    EXPECT_TRUE(rock->despawning) << "every contact starts the removal";
  }
}

TEST(GolemRockProjectile, GoesBackToThePoolThreeSecondsAfterItsFirstContact) {
  MoverWorld w;
  GolemRockProjectile* rock = DropRock({30.0f, 0.5f}, {0.0f, -5.0f});  // lands on the floor at once
  int steps = 0;
  while (!rock->despawning && steps < 50) w.Step(), ++steps;
  ASSERT_TRUE(rock->despawning);
  w.Step(125);  // 2.5 s: lying, then shrinking
  EXPECT_TRUE(rock->gameObject().activeSelf());
  EXPECT_LT(rock->transform().localScale().x, 0.9f);
  w.Step(20);  // 2.9 s
  EXPECT_TRUE(rock->gameObject().activeSelf());
  w.Step(10);  // 3.1 s
  // The object is switched off and handed back, not destroyed, which is why the pointer can still
  // be used for these checks.
  EXPECT_FALSE(rock->gameObject().activeSelf());
  EXPECT_FALSE(engine::ObjectPool::IsSpawned(&rock->gameObject()));
}

TEST(GolemRockProjectile, GrowsInAndLaunchesOnTheArcThroughItsTarget) {
  MoverWorld w;
  GolemRockProjectile* rock = DropRock({10.0f, 1.0f}, {});
  EXPECT_NEAR(rock->transform().localScale().x, 0.01f, 1e-4f);
  rock->Launch({16.0f, 1.0f, 0.0f}, 45.0f);
  const Vector2 v = rock->body->velocity();
  EXPECT_NEAR(v.x, v.y, 1e-3f) << "45 degrees";
  // With equal parts vx = vy the range is 2 * vx * vy / g. For 6 units each part must be the root
  // of 6 * 9.81 / 2, about 5.42.
  EXPECT_NEAR(v.x * v.y * 2.0f / 9.81f, 6.0f, 0.02f) << "level range = v^2 sin(2a) / g";
  w.Step(20);
  EXPECT_NEAR(rock->transform().localScale().x, 1.0f, 1e-3f);
}

TEST(BotGolem, WindsUpAndThrowsARockEverySixSecondsWhileItSeesThePlayer) {
  MoverWorld w;
  game::BotGolem* golem = w.BoxBot<game::BotGolem>({8.0f, 1.0f});
  golem->rockPrefab = {testing_support::kTestRock};
  engine::SceneObject* arm = w.cw.w.Create("arm", &golem->transform());
  auto* balance = arm->AddComponent<game::Rigidbody2DBalance>();
  golem->limbOverrides = {{.limb = balance, .angle = 150.0f, .force = 20.0f}};
  golem->Init(*w.player);
  const auto rocks = [] { return MoverWorld::Spawned(testing_support::kTestRock); };
  // With a throw due at 6 s and 1 s of wind-up, the pose starts at about 5 s: at 5.1 s the limb is
  // overridden but no rock exists yet.
  w.Step(5 * 50 + 5);  // 5.1 s: winding up
  EXPECT_EQ(rocks(), 0);
  EXPECT_GT(balance->overrideTimer, 0.0f);
  EXPECT_FLOAT_EQ(balance->overrideAngle, 150.0f);
  w.Step(50);  // 6.1 s
  EXPECT_EQ(rocks(), 1);
  w.Step(300);  // 12.1 s
  EXPECT_EQ(rocks(), 2);
  w.Kill(*golem);
  // 400 steps are 8 s, longer than the 6 s between throws, so a golem still at work would have
  // thrown a third rock.
  w.Step(400);
  EXPECT_EQ(rocks(), 2) << "its death ends the throwing";
}

TEST(BotGolem, HoldsItsRockWhileThePlayerHides) {
  MoverWorld w;
  game::BotGolem* golem = w.BoxBot<game::BotGolem>({8.0f, 1.0f});
  golem->rockPrefab = {testing_support::kTestRock};
  golem->Init(*w.player);
  engine::SceneObject* cover = w.Wall(4.0f);
  // Ten seconds are well past the first throw at 6 s, so only the missing sight of the player
  // holds the rock back.
  w.Step(10 * 50);
  EXPECT_EQ(MoverWorld::Spawned(testing_support::kTestRock), 0);
  w.cw.w.engine().Destroy(cover);
  // The 1.2 s needed fit into these 1.6 s, but a fresh 6 s wait would not: the throw was held
  // ready and not started over.
  w.Step(80);  // seen within 0.2 s, 1 s of wind-up
  EXPECT_EQ(MoverWorld::Spawned(testing_support::kTestRock), 1);
}

}  // namespace
