#pragma once
// Base of the 2D colliders. A collider puts its shapes on the nearest Rigidbody2D (on its own
// object or an ancestor); without one it stands still on a static body of its own, which follows
// its transform when moved. Shapes follow the object's lossy scale and its place under the body,
// and refit when a field or the scale changes (contacts carry on through a refit; a change of the
// trigger flag or of the body starts them afresh).
//
// Contacts are reported to the components of the collider's object and, when the body sits on
// an ancestor, of the body's object: OnTriggerEnter2D/Stay2D/Exit2D when either side is a
// trigger, else OnCollisionEnter2D/Stay2D/Exit2D. Like a standard engine, disabled components
// of an active object receive them too. Box2D only makes contacts where at least one body is
// dynamic: kinematic and static colliders never touch each other, triggers included.
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/physics2d/ColliderShapes.hpp"
#include "engine/physics2d/Physics2DTypes.hpp"

class b2Body;
class b2Fixture;

namespace engine {

class Physics2DWorld;
class Rigidbody2D;

class Collider2D : public Component {
 public:
  Collider2D();
  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  /// Local offset of the shape from the object's origin (scaled with the object).
  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 offset);
  /// kg per square unit; sets the body's mass unless the body has an explicit mass.
  float density() const { return density_; }
  void SetDensity(float density);
  float friction() const { return friction_; }
  void SetFriction(float friction);
  /// Restitution, 0 (no bounce) and up.
  float bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);

  /// The body the shapes are on; nullptr for a collider standing on its own static body.
  Rigidbody2D* attachedRigidbody() const { return attached_; }
  /// World bounds of the shapes as placed in the physics world (a point at the object when the
  /// collider has no shapes).
  Bounds2D bounds() const;
  bool OverlapPoint(Vector2 worldPoint) const;
  bool IsTouching(const Collider2D& other) const;
  /// Box2D fixtures the collider is made of now (none while disabled or degenerate).
  const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }
  uint32_t id() const { return id_; }

  void Fields(FieldVisitor& v) override;
  void PrepareDormant() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// Appends the collider's shapes, mapped into body space by frame.
  virtual void BuildShapes(const ShapeFrame& frame, ShapeSet& out) const = 0;
  /// A subclass's geometry field changed: refit now.
  void GeometryChanged();

 private:
  friend class Physics2DWorld;
  friend class Rigidbody2D;
  friend class ContactBook;

  Rigidbody2D* FindBody() const;
  ShapeFrame MakeFrame() const;
  /// (Re)creates the shapes on the nearest body.
  void Build();
  /// Re-makes the shapes; in place when their layout is unchanged, else through Build.
  void Refit();
  void DestroyShapes();
  void ApplyMaterial();
  /// Called before a step when the transform has changed.
  void SyncFromTransform();
  void CheckLayer();
  void ForgetWorld();
  b2MassData MassContribution() const;
  static bool SameFrame(const ShapeFrame& a, const ShapeFrame& b);
  /// Out of the world's expected colliders (it woke, or goes without having woken).
  void LeaveExpected();

  // Read by every step's transform sync, next to the component's own fields.
  int layer_ = 0;
  Rigidbody2D* attached_ = nullptr;
  bool isTrigger_ = false;
  Vector2 offset_;
  float density_ = 1.0f;
  float friction_ = 0.4f;
  float bounciness_ = 0.0f;

  Physics2DWorld* world_ = nullptr;
  int worldIndex_ = -1;
  uint32_t id_;
  b2Body* body_ = nullptr;  // the body the fixtures are on
  bool ownBody_ = false;    // body_ is this collider's own static body
  std::vector<b2Fixture*> fixtures_;
  bool expected_ = false;  // built dormant and counted in the world's expected colliders
  b2MassData unitMass_{0.0f, b2Vec2(0.0f, 0.0f), 0.0f};
  ShapeFrame builtFrame_;
};

}  // namespace engine
