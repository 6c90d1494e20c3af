/*
 * Tests a fireball that flies straight, then the doctor that throws such fireballs in volleys and
 * stands still while it sees the player. Throw takes a projectile from the pool and gives it a
 * direction through Init, and the flight, expiry and damage tests follow it from there. For the
 * volleys, Doctor swaps in fireballs of speed zero and hangs the limbs at different heights, so
 * the height of a resting fireball tells which limb released it.
 */
#include "game/bots/BotPlagueDr.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "game/bots/LinearProjectile.hpp"
#include "game/bots/MoverWorld.hpp"
#include "game/combat/Rigidbody2DBalance.hpp"

using engine::Vector2;
using engine::Vector3;
using game::LinearProjectile;
using testing_support::DamageCounter;
using testing_support::MoverWorld;

namespace {

// Spawning alone is not enough: Init sets the direction, and the projectile's ten seconds of life
// count from it.
LinearProjectile* Throw(Vector2 at, Vector2 dir) {
  engine::SceneObject* o = engine::ObjectPool::Spawn(testing_support::kTestFireball, {at.x, at.y, 0.0f});
  auto* p = o->GetComponent<LinearProjectile>();
  p->Init(dir);
  return p;
}

int Sparks() { return MoverWorld::Spawned("spark"); }

TEST(LinearProjectile, FliesStraightThroughLayersOutsideItsMask) {
  MoverWorld w;
  w.Wall(20.0f, 5);  // on a layer the mask leaves out
  LinearProjectile* p = Throw({15.0f, 3.0f}, {1.0f, 0.0f});
  w.Step(100);  // 2 s at 10 units per second
  EXPECT_TRUE(p->gameObject().activeSelf());
  // 15 + 10 * 2 = 35, far beyond the wall at 20 that it had to pass through.
  EXPECT_NEAR(p->transform().position().x, 35.0f, 1e-3f);
  EXPECT_NEAR(p->transform().position().y, 3.0f, 1e-4f);
  EXPECT_NEAR(p->transform().forward().x, 1.0f, 1e-4f) << "it faces where it flies";
}

TEST(LinearProjectile, WithoutAHitGoesBackToThePoolTenSecondsAfterInit) {
  MoverWorld w;
  LinearProjectile* p = Throw({15.0f, 3.0f}, {0.0f, 1.0f});
  w.Step(495);  // 9.9 s
  EXPECT_TRUE(p->gameObject().activeSelf());
  w.Step(10);  // 10.1 s
  EXPECT_FALSE(p->gameObject().activeSelf());
}

TEST(LinearProjectile, DamagesAndShowsItsEffectOnlyOnDamageableHits) {
  struct Case {
    const char* name;
    bool damageable;
  };
  for (const Case& c : {Case{"a damageable target", true}, Case{"a plain wall", false}}) {
    SCOPED_TRACE(c.name);
    MoverWorld w;
    engine::SceneObject* wall = w.Wall(20.0f);
    // Optional because the counter needs an EventDispatcher to listen to, and the plain wall has
    // none.
    std::optional<DamageCounter> damage;
    if (c.damageable) damage.emplace(*wall->AddComponent<game::EventDispatcher>());
    LinearProjectile* p = Throw({15.0f, 3.0f}, {1.0f, 0.0f});
    // 0.8 s at 10 units per second would carry it to x 23, so without a stop it would be past the
    // wall.
    w.Step(40);
    EXPECT_FALSE(p->gameObject().activeSelf()) << "stopped by the wall";
    EXPECT_LT(p->transform().position().x, 20.0f);
    EXPECT_EQ(Sparks(), c.damageable ? 1 : 0);
    if (damage) {
      EXPECT_EQ(damage->total, p->damage) << "one hit";
    }
  }
}

/// A doctor 8 units from the player whose limbs hang at heights 11, 14, 17, ... and whose
/// fireballs stay where they are released.
game::BotPlagueDr* Doctor(MoverWorld& w, int poses) {
  engine::Templates::Register("still_fireball", [](engine::Scene& s, engine::Transform* parent, std::string& error) {
    // The test fireball is looked up when one is built and not when this is registered, so its
    // template must exist by the first throw. Its speed is zeroed after its own Build has
    // finished.
    engine::SceneObject* o = engine::Templates::Find(testing_support::kTestFireball)->Build(s, parent, error);
    o->GetComponent<LinearProjectile>()->speed = 0.0f;
    return o;
  });
  game::BotPlagueDr* dr = w.BoxBot<game::BotPlagueDr>({8.0f, 1.0f});
  dr->fireballPrefab = {"still_fireball"};
  // A group without nodes is never blocked, so the doctor keeps walking towards +x and the tests
  // can rely on the sign of its speed.
  dr->directions = {{.nodes = {}, .direction = {1.0f, 0.0f}}};
  for (int i = 0; i < poses; ++i) {
    engine::SceneObject* limb = w.cw.w.Create("limb", &dr->transform());
    // The doctor stands at y 1, so local heights of 10, 13, 16 and 19 become 11, 14, 17 and 20 in
    // the world.
    limb->transform().SetLocalPosition({0.0f, 10.0f + 3.0f * static_cast<float>(i), 0.0f});
    dr->armsOverride.push_back({.limb = limb->AddComponent<game::Rigidbody2DBalance>(), .angle = 90.0f, .force = 5.0f});
  }
  return dr;
}

// Sorted so that the comparison does not depend on the order in which the engine lists its
// objects.
std::vector<float> FireballHeights(MoverWorld& w) {
  std::vector<float> out;
  for (LinearProjectile* p : w.cw.w.engine().FindObjectsOfType<LinearProjectile>()) out.push_back(p->transform().position().y);
  std::sort(out.begin(), out.end());
  return out;
}

TEST(BotPlagueDr, ThrowsOneFireballPerPairOfPosesFromTheSecondLimbOfEach) {
  struct Case {
    int poses;
    std::vector<float> releaseHeights;
  };
  // With 3 poses the first two form a pair that throws from the second limb, at 14, and the third
  // has no partner and throws nothing. A fourth completes the second pair, which throws from 20.
  for (const Case& c : {Case{3, {14.0f}}, Case{4, {14.0f, 20.0f}}}) {
    SCOPED_TRACE(c.poses);
    MoverWorld w;
    game::BotPlagueDr* dr = Doctor(w, c.poses);
    dr->Init(*w.player);
    w.Step(100);  // 2 s: one volley
    EXPECT_EQ(FireballHeights(w), c.releaseHeights);
    EXPECT_GT(dr->armsOverride.back().limb->overrideTimer, -2.0f) << "every entry was posed";
    w.Step(60);  // 3.2 s: the next volley has not come yet
    EXPECT_EQ(FireballHeights(w).size(), c.releaseHeights.size());
  }
}

TEST(BotPlagueDr, StandsWhileItSeesThePlayerAndWalksOnceItDoesNot) {
  MoverWorld w;
  game::BotPlagueDr* dr = Doctor(w, 2);
  dr->walkSpeed = 100.0f;  // frictionless: every push shows in the speed
  engine::SceneObject* cover = w.Wall(4.0f);
  dr->Init(*w.player);
  w.Step(30);
  EXPECT_TRUE(dr->AllowMove());
  EXPECT_GT(dr->body->velocity().x, 0.0f) << "walking while the player hides";
  w.cw.w.engine().Destroy(cover);
  // 12 steps are 0.24 s, just over the 0.2 s between two looks.
  w.Step(12);  // within 0.2 s of the next look
  EXPECT_FALSE(dr->AllowMove());
  // Without friction the doctor coasts on when it stops walking, so standing shows as a constant
  // speed and not as zero.
  const float v = dr->body->velocity().x;
  w.Step(10);
  EXPECT_FLOAT_EQ(dr->body->velocity().x, v) << "no push while it stands";
  w.Wall(4.0f);
  w.Step(160);  // the volley ends, the next look finds the wall
  EXPECT_TRUE(dr->AllowMove());
  // Measured against the coasting speed: a value merely above zero would not prove a new push.
  EXPECT_GT(dr->body->velocity().x, v);
}

}  // namespace
