#pragma once
// A headless engine with a 2D physics world, for any test that needs bodies and colliders:
//   #include "engine/physics2d/Physics2DTestWorld.hpp"
//   testing_support::PhysicsTestWorld w;            // frame = one 0.02 s physics step
//   auto* floor = w.StaticBox("floor", {0, -0.5f}, {20, 1});
//   auto* ball = w.Create("ball"); ...; w.Frames(50);
#include "engine/core/SceneObject.hpp"
#include "engine/physics2d/BoxCollider2D.hpp"
#include "engine/physics2d/CapsuleCollider2D.hpp"
#include "engine/physics2d/CircleCollider2D.hpp"
#include "engine/physics2d/EdgeCollider2D.hpp"
#include "engine/physics2d/HingeJoint2D.hpp"
#include "engine/physics2d/Physics2D.hpp"
#include "engine/physics2d/Physics2DWorld.hpp"
#include "engine/physics2d/PolygonCollider2D.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "support/TestWorld.hpp"

namespace testing_support {

class PhysicsTestWorld : public TestWorld {
 public:
  /// The default frame time equals the physics step, so one frame runs exactly one step.
  explicit PhysicsTestWorld(uint32_t seed = 1, float frameDt = 0.02f, engine::Physics2DSettings settings = {})
      : TestWorld(seed, frameDt), physics_(engine(), settings) {}

  engine::Physics2DWorld& physics() { return physics_; }

  /// An object at pos (z = 0) on a layer.
  engine::SceneObject* At(const std::string& name, engine::Vector2 pos, int layer = 0) {
    engine::SceneObject* o = Create(name);
    o->layer = layer;
    o->transform().SetPosition(pos);
    return o;
  }
  /// A box collider without a body: it stands still on its own static body.
  engine::SceneObject* StaticBox(const std::string& name, engine::Vector2 center, engine::Vector2 size, int layer = 0) {
    engine::SceneObject* o = At(name, center, layer);
    o->AddComponent<engine::BoxCollider2D>()->SetSize(size);
    return o;
  }
  engine::SceneObject* DynamicBox(const std::string& name, engine::Vector2 center, engine::Vector2 size, int layer = 0) {
    engine::SceneObject* o = At(name, center, layer);
    o->AddComponent<engine::BoxCollider2D>()->SetSize(size);
    o->AddComponent<engine::Rigidbody2D>();
    return o;
  }
  engine::SceneObject* DynamicCircle(const std::string& name, engine::Vector2 center, float radius, int layer = 0) {
    engine::SceneObject* o = At(name, center, layer);
    o->AddComponent<engine::CircleCollider2D>()->SetRadius(radius);
    o->AddComponent<engine::Rigidbody2D>();
    return o;
  }

 private:
  engine::Physics2DWorld physics_;
};

}  // namespace testing_support
