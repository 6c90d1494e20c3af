/*
 * Extends the headless test world with a 3D physics world bound to the same engine, and adds
 * helpers that build scenes in one line. A helper creates a named object at a position, adds its
 * physics components, sets their fields, calls Rebuild and returns the component a test will drive
 * or inspect. Fields changed on the returned collider or controller afterwards may need another
 * Rebuild by the test.
 */
#pragma once
// A headless engine with a 3D physics world:
//   testing_support::Physics3DTestWorld w;           // 60 frames a second, 0.02 s physics steps
//   w.StaticBox("floor", {0, -0.5f, 0}, {20, 1, 20});
//   auto* crate = w.DynamicBox("crate", {0, 3, 0}, {1, 1, 1}); w.Frames(50);
#include "engine/core/SceneObject.hpp"
#include "engine/physics3d/CharacterController.hpp"
#include "engine/physics3d/Collider.hpp"
#include "engine/physics3d/Physics3D.hpp"
#include "engine/physics3d/Physics3DWorld.hpp"
#include "engine/physics3d/Rigidbody.hpp"
#include "support/TestWorld.hpp"

namespace testing_support {

class Physics3DTestWorld : public TestWorld {
 public:
  // The base is constructed before physics_, so engine() is usable here; physics_ is also
  // destroyed before the base.
  explicit Physics3DTestWorld(float frameDt = 1.0f / 60.0f) : TestWorld(1, frameDt), physics_(engine()) {}

  engine::Physics3DWorld& physics() { return physics_; }

  engine::SceneObject* At(const std::string& name, const engine::Vector3& pos) {
    engine::SceneObject* o = Create(name);
    o->transform().SetPosition(pos);
    return o;
  }
  engine::BoxCollider* StaticBox(const std::string& name, const engine::Vector3& centre, const engine::Vector3& size,
                                 bool trigger = false) {
    auto* box = At(name, centre)->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    // Size and trigger flag are written after AddComponent, so Rebuild has to follow them.
    box->Rebuild();
    return box;
  }
  engine::Rigidbody* DynamicBox(const std::string& name, const engine::Vector3& centre, const engine::Vector3& size,
                                float mass = 1.0f) {
    engine::SceneObject* o = At(name, centre);
    auto* rb = o->AddComponent<engine::Rigidbody>();
    rb->mass = mass;
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->Rebuild();
    return rb;
  }
  /// A 2-unit capsule of radius 0.5 with its origin at the feet.
  engine::CharacterController* Character(const std::string& name, const engine::Vector3& feet) {
    auto* c = At(name, feet)->AddComponent<engine::CharacterController>();
    // The centre sits half the 2-unit height above the origin, so the capsule spans y 0 to 2 above
    // the feet.
    c->center = {0.0f, 1.0f, 0.0f};
    c->Rebuild();
    return c;
  }

 private:
  engine::Physics3DWorld physics_;
};

}  // namespace testing_support
