#pragma once
// The 3D physics world on Bullet: one step per engine fixed step, like the 2D world.
//
//   engine::Engine engine;  engine::Physics3DWorld physics3d(engine);
//
// Each fixed step, in order:
//  1. colliders whose transform hasChanged push their pose in (dynamic and static ones jump
//     there, kinematic ones move there over the step); then the flags are cleared;
//  2. the Bullet world steps once by the fixed step;
//  3. dynamic bodies write their pose back to their transforms (clearing hasChanged);
//  4. touching solid pairs are written to contacts(), and trigger overlaps are found: bodies
//     from the step's own contact manifolds, character controllers by a contact test;
//  5. trigger enter / stay / exit go to the components of both objects; a pair whose collider
//     was destroyed before delivery is skipped.
// Disabling or destroying a collider ends its overlaps at once (exits delivered in the call).
// Nothing changes the world inside a Bullet callback.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.hpp"
#include "engine/physics2d/DrawPose.hpp"
#include "engine/physics3d/Physics3DTypes.hpp"

class btDiscreteDynamicsWorld;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;

namespace engine {

class Engine;
class Transform;

struct Physics3DSettings {
  Vector3 gravity{0.0f, -9.81f, 0.0f};
};

/// Layers 0-31 as bits; the default leaves out layer 2 ("Ignore Raycast").
inline constexpr std::uint32_t kDefaultRaycastLayers3D = ~(1u << 2);

class Physics3DWorld final : public EngineSystem {
 public:
  explicit Physics3DWorld(Engine& engine, Physics3DSettings settings = {});
  ~Physics3DWorld() override;
  Physics3DWorld(const Physics3DWorld&) = delete;
  Physics3DWorld& operator=(const Physics3DWorld&) = delete;

  /// The world of this run (the last one constructed and still alive), or nullptr.
  static Physics3DWorld* Current();

  Vector3 gravity() const;
  void SetGravity(const Vector3& g);

  /// The nearest solid or trigger collider on the layers of `mask` along the ray, ignoring
  /// colliders the ray starts inside. maxDistance <= 0 or infinite means unlimited.
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
               std::uint32_t mask = kDefaultRaycastLayers3D) const;

  /// Solid pairs touching after the last step.
  const std::vector<ContactPair3D>& contacts() const { return contacts_; }
  /// Pose to draw t at: blended between the last two steps when t or an ancestor carries an
  /// interpolating body that has not been moved since, else its world pose.
  Pose DrawPoseOf(const Transform& t, float fraction) const;

  std::uint64_t stepCount() const { return stepCount_; }
  std::size_t colliderCount() const { return colliders_.size(); }
  btDiscreteDynamicsWorld& btworld() { return *world_; }

  // EngineSystem
  void FixedStep(float dt) override;
  void OnSceneUnloading(Scene& scene) override;

 private:
  friend class Collider;
  friend class Rigidbody;
  struct Overlap {
    Collider* trigger;
    Collider* other;
    Ref<Collider> triggerRef, otherRef;
    bool seen;
  };
  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);
  void SyncTransformsIn(float dt);
  void WriteBack();
  void FindContacts();
  void Touch(Collider* trigger, Collider* other);
  void Deliver();

  Engine* engine_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::vector<Collider*> colliders_;
  std::vector<Collider*> controllers_;
  std::vector<Overlap> overlaps_;
  std::vector<ContactPair3D> contacts_;
  struct Event {
    Ref<Collider> trigger, other;
    int kind;  // 0 enter, 1 stay, 2 exit
  };
  std::vector<Event> events_, delivering_;
  std::vector<Collider*> touched_;  // scratch of FindContacts
  std::uint64_t stepCount_ = 0;
};

}  // namespace engine
