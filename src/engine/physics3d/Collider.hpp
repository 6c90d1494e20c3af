#pragma once
// Base of the 3D colliders. A collider on an object that also carries a Rigidbody is that body's
// shape; any other collider is static (moving its transform moves it, every step it changed).
//
// The shape is built when the component is enabled, from its fields and the object's world
// scale at that moment, and taken out of the world when it is disabled or destroyed. Call
// Rebuild() after changing a size at run time. `center` is in the object's local frame.
//
// A trigger takes no part in collisions; solid bodies and character controllers overlapping it
// raise OnTriggerEnter / OnTriggerStay / OnTriggerExit on the components of both objects after
// each physics step (Physics3DWorld.hpp).
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/physics3d/Physics3DTypes.hpp"

class btCollisionShape;
class btCompoundShape;
class btCollisionObject;

namespace engine {

class Physics3DWorld;
class Rigidbody;

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger = false;
  Vector3 center;
  float friction = 0.5f;
  float bounciness = 0.0f;

  /// World-space box around the shape (empty at the object's position while not built).
  Bounds bounds() const;
  /// The body this collider shapes, or null for a static collider.
  Rigidbody* attachedRigidbody() const;
  /// Whether a world point lies inside the shape (on its surface counts).
  bool ContainsPoint(const Vector3& world) const;
  /// A CharacterController (moved by its Move calls, not by the step).
  bool isController() const { return controller_; }
  /// In the world now.
  bool built() const { return object_ != nullptr; }
  void Rebuild();

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  btCollisionObject* collisionObject() const { return object_.get(); }

 protected:
  /// The shape about its own centre, at the given world scale.
  virtual std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const = 0;
  /// p: a point relative to the shape's centre in the object's rotated frame, unscaled world units.
  virtual bool ContainsLocal(const Vector3& p, const Vector3& scale) const = 0;
  /// Builds the collision object; the character controller makes its own kind.
  virtual void Build();
  void Teardown();
  Vector3 ShapeCenterWorld() const;

  friend class Physics3DWorld;
  friend class Rigidbody;
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btCollisionObject> object_;
  Physics3DWorld* world_ = nullptr;
  Rigidbody* body_ = nullptr;
  int worldIndex_ = -1;
  bool controller_ = false;  // a CharacterController: moved by Move, not by the step
  Vector3 builtScale_{1, 1, 1};
};

class BoxCollider final : public Collider {
 public:
  ENGINE_COMPONENT(BoxCollider)
  Vector3 size{1, 1, 1};
  void Fields(FieldVisitor& v) override;

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;
  bool ContainsLocal(const Vector3& p, const Vector3& scale) const override;
};

class SphereCollider final : public Collider {
 public:
  ENGINE_COMPONENT(SphereCollider)
  float radius = 0.5f;
  void Fields(FieldVisitor& v) override;

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;
  bool ContainsLocal(const Vector3& p, const Vector3& scale) const override;
};

/// Upright along the object's y axis; `height` includes both caps.
class CapsuleCollider final : public Collider {
 public:
  ENGINE_COMPONENT(CapsuleCollider)
  float radius = 0.5f;
  float height = 2.0f;
  void Fields(FieldVisitor& v) override;

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;
  bool ContainsLocal(const Vector3& p, const Vector3& scale) const override;
};

/// Capsule test shared with the character controller: p relative to the capsule's centre.
bool CapsuleContains(const Vector3& p, float radius, float height);

}  // namespace engine
