// The shipped door and coin templates load, bind their fields and behave as their code expects.
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/assets/JsonAssets.hpp"
#include "engine/core/ObjectPool.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Template.hpp"
#include "engine/physics2d/Collider2D.hpp"
#include "engine/physics2d/Physics2DComponents.hpp"
#include "engine/physics2d/Physics2DWorld.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "game/decor/Rotator.hpp"
#include "game/world/CoinPickup.hpp"
#include "game/world/Door.hpp"
#include "game/world/DoorComponents.hpp"
#include "support/TestWorld.hpp"

using namespace engine;

namespace {

// Loads templates from the JSON assets into a fresh engine without gravity. Component types are
// registered before the assets are installed, so that templates can create them, and physics is
// declared after w because it is built from w's engine.
struct TemplateWorld {
  testing_support::TestWorld w;
  Physics2DWorld physics{w.engine(), Physics2DSettings{.gravity = {0.0f, 0.0f}}};
  std::unique_ptr<JsonAssets> assets;
  TemplateWorld() {
    ENGINE_REGISTER_COMPONENTS(ShapeRenderer, ParticleSystem);
    RegisterPhysics2DComponents();
    game::RegisterDoorAndCoinComponents();
    // Templates and pool outlive a single test, so leftovers such as a "coin" registered in code
    // are dropped before the shipped ones go in.
    Templates::Clear();
    ObjectPool::Clear();
    assets = InstallJsonAssets(w.engine());
  }
  ~TemplateWorld() {
    // The assets go first, while w's engine still exists; members are destroyed after this body.
    assets.reset();
    Templates::Clear();
  }
};

TEST(DoorTemplates, DoorStartsClosedAndOpensItsPortal) {
  TemplateWorld tw;
  SceneObject* o = Instantiate("door");
  ASSERT_NE(o, nullptr);
  auto* door = o->GetComponent<game::Door>();
  ASSERT_NE(door, nullptr);
  ASSERT_TRUE(door->center && door->particle && door->col);
  EXPECT_TRUE(door->col->isTrigger());
  EXPECT_FALSE(door->col->enabled());
  EXPECT_FALSE(door->center->gameObject().activeSelf());

  door->Open();
  EXPECT_TRUE(door->col->enabled());
  EXPECT_TRUE(door->particle->isPlaying());
  // Half a second is enough for the portal to grow to full size.
  tw.w.Seconds(0.5f);
  EXPECT_FLOAT_EQ(door->center->localScale().x, 1.0f);
}

TEST(DoorTemplates, CoinPopsOutAndSpinsWithItsSpeed) {
  TemplateWorld tw;
  SceneObject* o = ObjectPool::Spawn("coin", Vector3(0.0f, 0.0f, 0.0f));
  ASSERT_NE(o, nullptr);
  auto* coin = o->GetComponent<game::CoinPickup>();
  ASSERT_NE(coin, nullptr);
  ASSERT_TRUE(coin->body && coin->mainCol && coin->rotator);
  EXPECT_FALSE(coin->mainCol->isTrigger());
  const float speed = coin->body->velocity().magnitude();
  EXPECT_GE(speed, 2.0f - 1e-4f);
  EXPECT_LE(speed, 5.0f + 1e-4f);
  tw.w.Frames(2);
  // With the rule 50 + 35 * speed, 2 to 5 gives 120 to 225, so the rate must lie strictly between
  // the resting 50 and the cap of 400.
  EXPECT_GT(coin->rotator->rotation.y, 50.0f);
  EXPECT_LT(coin->rotator->rotation.y, 400.0f);
}

}  // namespace
