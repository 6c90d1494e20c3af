// The world as a system: lifetimes in either order, gravity, layer names.
#include "engine/physics2d/Physics2DWorld.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics2d/Physics2DTestWorld.hpp"

using namespace engine;

// Exercises the physics world as a whole: it can be torn down before or after its engine, its
// gravity drives bodies according to their scale, and layer names and collision masks answer
// lookups and changes. The first test owns engine and world separately to choose the order of
// destruction, while the others use PhysicsTestWorld. Layer names are set before any world exists
// there, so they do not depend on one.
TEST(Physics2DWorld, EngineOrWorldMayGoFirst) {
  for (bool engineFirst : {true, false}) {
    SCOPED_TRACE(engineFirst);
    auto e = std::make_unique<Engine>();
    auto w = std::make_unique<Physics2DWorld>(*e);
    SceneObject* o = e->ActiveScene().CreateObject("ball");
    o->AddComponent<CircleCollider2D>();
    auto* rb = o->AddComponent<Rigidbody2D>();
    auto* hinge = o->AddComponent<HingeJoint2D>();  // pinned to the world where it stands
    SceneObject* free = e->ActiveScene().CreateObject("free");
    free->AddComponent<CircleCollider2D>();
    auto* falling = free->AddComponent<Rigidbody2D>();
    e->Frame(0.02f);
    EXPECT_TRUE(hinge->isJoined());
    EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-3f);
    // The free body shows that gravity did act in this frame, so the zero speed above comes from
    // the hinge.
    EXPECT_LT(falling->velocity().y, 0.0f);
    if (engineFirst) {
      e.reset();
      w.reset();
    } else {
      w.reset();  // components carry on without bodies
      EXPECT_FALSE(rb->isSimulating());
      e->Frame(0.02f);
      e.reset();
    }
    // Holds after either order, so the second pass starts with no current world.
    EXPECT_EQ(Physics2DWorld::Current(), nullptr);
  }
}

TEST(Physics2DWorld, GravityAppliesToEveryBody) {
  testing_support::PhysicsTestWorld w;
  auto* rb = w.DynamicCircle("ball", {0, 0}, 0.5f)->GetComponent<Rigidbody2D>();
  w.Seconds(1.0f);
  EXPECT_NEAR(rb->velocity().y, -9.81f, 0.1f);
  Physics2D::SetGravity({2, 0});
  EXPECT_EQ(Physics2D::gravity(), Vector2(2, 0));
  // Clears the fall from the first second, so only the new gravity counts: 2 * 0.5 * 1 s = 1 along
  // x.
  rb->SetVelocity({});
  rb->SetGravityScale(0.5f);
  w.Seconds(1.0f);
  EXPECT_NEAR(rb->velocity().x, 1.0f, 0.02f);
  EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-4f);
}

TEST(Physics2DWorld, LayerNamesAndMasks) {
  EXPECT_EQ(Physics2D::LayerToName(0), "Default");
  EXPECT_EQ(Physics2D::LayerToName(40), "");
  Physics2D::SetLayerName(12, "DeadParts");
  Physics2D::SetLayerName(8, "Player");
  EXPECT_EQ(Physics2D::NameToLayer("DeadParts"), 12);
  EXPECT_EQ(Physics2D::NameToLayer("Nope"), -1);
  // An unknown name adds no bit; its index of -1 must not end up in a shift.
  EXPECT_EQ(Physics2D::GetMask({"Player", "DeadParts", "Nope"}), (1u << 8) | (1u << 12));
  LayerNames::Reset();
  EXPECT_EQ(Physics2D::NameToLayer("Player"), -1);

  testing_support::PhysicsTestWorld w;
  Physics2D::IgnoreLayerCollision(3, 5);
  EXPECT_EQ(Physics2D::GetLayerCollisionMask(3), kAllLayers & ~(1u << 5));
  EXPECT_EQ(Physics2D::GetLayerCollisionMask(5), kAllLayers & ~(1u << 3));
  // The pair is given the other way round on purpose: the setting is symmetric, so this undoes the
  // call above.
  Physics2D::IgnoreLayerCollision(5, 3, false);
  EXPECT_EQ(Physics2D::GetLayerCollisionMask(3), kAllLayers);
  Physics2D::IgnoreLayerCollision(-1, 99);  // ignored
  EXPECT_EQ(Physics2D::GetLayerCollisionMask(0), kAllLayers);
}
