/*
 * Spawns the enemy templates from the installed JSON assets and checks that they arrive wired up
 * and able to act. The fixture registers component types, installs the assets and offers a typed
 * spawn helper. Walkers and the flyer are given the player through Init and watched as they move,
 * while the throwers are only inspected, and their projectile templates are instantiated directly
 * instead of waiting for a throw.
 */
#include "game/bots/EnemyFigures.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/JsonAssets.hpp"
#include "engine/physics2d/Physics2DComponents.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/core/Template.hpp"
#include "game/GameComponents.hpp"
#include "game/bots/BotFlyer.hpp"
#include "game/bots/BotGolem.hpp"
#include "game/bots/BotPlagueDr.hpp"
#include "game/bots/BotWorld.hpp"
#include "game/bots/GolemRockProjectile.hpp"
#include "game/bots/LinearProjectile.hpp"
#include "game/combat/Rigidbody2DBalance.hpp"

using engine::Vector3;
using testing_support::BotWorld;

namespace {

// The real templates, on flat ground at the player's right.
class EnemyTemplates : public testing::Test {
 protected:
  void SetUp() override {
    // Component types are registered before the assets are installed, so the templates can find
    // every type they name.
    engine::RegisterPhysics2DComponents();
    ENGINE_REGISTER_COMPONENTS(engine::ShapeRenderer, engine::ParticleSystem);
    game::RegisterGameComponents();
    assets = engine::InstallJsonAssets(w.cw.w.engine());
  }
  // Drops the assets while the world and its engine still exist.
  void TearDown() override { assets.reset(); }

  template <class B>
  B* Spawn(const char* name, Vector3 at) {
    engine::SceneObject* root = engine::Instantiate(name, at);
    // ASSERT can't be used in a function that returns a value, so a failure is recorded and null
    // returned; callers must check the result before using it.
    EXPECT_TRUE(root) << name;
    B* bot = root ? root->GetComponent<B>() : nullptr;
    EXPECT_TRUE(bot) << name;
    return bot;
  }

  BotWorld w;
  std::unique_ptr<engine::JsonAssets> assets;
};

TEST_F(EnemyTemplates, WalkingKindsPaceTheFloorWithTheirFaceTurningToTheWay) {
  struct Case {
    const char* name;
    float x;
  };
  // The cases share one world, so they stand 20 units apart: earlier walkers and their walls, at
  // 17 and 37, stay clear of the next.
  for (const Case& c : {Case{"enemy_walker", 20.0f}, Case{"enemy_golem", 40.0f}, Case{"enemy_doctor", 60.0f}}) {
    SCOPED_TRACE(c.name);
    game::BotWalker* walker = Spawn<game::BotWalker>(c.name, {c.x, 0.0f, 0.0f});
    ASSERT_TRUE(walker && walker->body && walker->lookTransform && walker->avatar);
    EXPECT_EQ(walker->directions.size(), 2u);
    w.cw.w.Frames(1);
    // A wall 3 units to its left: it walks there, turns, and comes back past its start.
    w.Wall(c.x - 3.0f);
    walker->Init(*w.player);
    float minX = c.x, maxX = c.x;
    // Six seconds at 60 frames each, tracking the extremes because the walker may be anywhere on
    // its path at the end.
    for (int i = 0; i < 60 * 6; ++i) {
      w.cw.w.Frames(1);
      minX = std::min(minX, walker->body->position().x);
      maxX = std::max(maxX, walker->body->position().x);
    }
    // For the walker starting at 20 with its wall at 17, the leftmost point must lie between 17.2
    // and 19.2, and the rightmost beyond 20.5.
    EXPECT_LT(minX, c.x - 0.8f) << "walked towards the wall";
    EXPECT_GT(minX, c.x - 2.8f) << "turned before it";
    EXPECT_GE(walker->directionIndex, 1);
    EXPECT_GT(maxX, c.x + 0.5f) << "and back";
    EXPECT_GT(walker->body->position().y, 0.5f) << "still standing";
  }
}

TEST_F(EnemyTemplates, ThrowersPoseBalancedLimbsAndThrowTheirOwnProjectiles) {
  game::BotGolem* golem = Spawn<game::BotGolem>("enemy_golem", {8.0f, 0.0f, 0.0f});
  game::BotPlagueDr* doctor = Spawn<game::BotPlagueDr>("enemy_doctor", {-8.0f, 0.0f, 0.0f});
  ASSERT_TRUE(golem && doctor);
  EXPECT_EQ(golem->limbOverrides.size(), 2u);
  EXPECT_EQ(doctor->armsOverride.size(), 4u);
  for (const auto& o : golem->limbOverrides) EXPECT_TRUE(o.limb);
  for (const auto& o : doctor->armsOverride) EXPECT_TRUE(o.limb);
  // Only pointers to the templates; both are checked for null before being dereferenced to make an
  // instance.
  const engine::Template* rock = golem->rockPrefab.get();
  const engine::Template* fireball = doctor->fireballPrefab.get();
  ASSERT_TRUE(rock && fireball);
  engine::SceneObject* r = engine::Instantiate(*rock);
  engine::SceneObject* f = engine::Instantiate(*fireball);
  EXPECT_TRUE(r->GetComponent<game::GolemRockProjectile>());
  EXPECT_TRUE(f->GetComponent<game::LinearProjectile>());
  EXPECT_EQ(r->layer, game::figure_layers::kEnemy) << "thrown from inside the golem";
  EXPECT_EQ(f->layer, game::figure_layers::kEnemy);
}

TEST_F(EnemyTemplates, TheFlyerHoversWithoutGravityAndHeadsForTheNearPlayer) {
  game::BotFlyer* flyer = Spawn<game::BotFlyer>("enemy_flyer", {5.0f, 3.0f, 0.0f});
  ASSERT_TRUE(flyer && flyer->body && flyer->lookPivot);
  w.cw.w.Frames(1);
  flyer->Init(*w.player);
  w.cw.w.Seconds(0.5f);
  const Vector3 at = flyer->Position();
  // With gravity near 9.8, half a second of free fall from 3 would end at about 1.8, below this
  // limit.
  EXPECT_GT(at.y, 2.0f) << "it does not fall";
  EXPECT_LT(at.x, 5.0f) << "towards the player";
}

}  // namespace
