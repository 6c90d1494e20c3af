#pragma once
// A capsule moved by Move(): it slides along what it meets instead of passing through it, climbs
// steps up to `stepOffset`, follows the ground down by as much on the way, and reports what it
// touched as CollisionFlags. It is a collider (triggers see it) but no rigid body: gravity and
// forces are the caller's business. The capsule is upright, `height` tall including its caps,
// centred at `center` in the object's frame (put `center.y` at height / 2 to have the object's
// origin at the feet).
//
// Move keeps `skinWidth` between the capsule and solid geometry; a dynamic body in the way
// gets a push of `pushPower` times the blocked motion.
#include "engine/physics3d/Collider.hpp"

class btCapsuleShape;

namespace engine {

class CharacterController final : public Collider {
 public:
  ENGINE_COMPONENT(CharacterController)

  float radius = 0.5f;
  float height = 2.0f;
  float stepOffset = 0.3f;
  /// Steepest walkable ground, degrees; steeper faces count as sides.
  float slopeLimit = 45.0f;
  float skinWidth = 0.05f;
  float pushPower = 2.0f;

  /// Moves by `motion` (world units) and returns what was touched.
  CollisionFlags Move(const Vector3& motion);
  CollisionFlags collisionFlags() const { return flags_; }
  bool isGrounded() const { return (flags_ & CollisionBelow) != 0; }
  /// World velocity of the last Move (motion done over the frame time).
  Vector3 velocity() const { return velocity_; }

  void Fields(FieldVisitor& v) override;

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;
  bool ContainsLocal(const Vector3& p, const Vector3& scale) const override;
  void Build() override;

 private:
  struct Sweep {
    bool hit = false;
    float fraction = 1.0f;
    Vector3 normal;
    Vector3 point;
    const btCollisionObject* object = nullptr;
  };
  Sweep Cast(const Vector3& from, const Vector3& to) const;
  /// Moves the capsule centre by `delta`, stopping skinWidth short of a hit.
  Sweep SweepBy(Vector3& centre, const Vector3& delta) const;
  void Depenetrate(Vector3& centre) const;
  void Push(const Sweep& hit, const Vector3& motion) const;
  void PlaceAt(const Vector3& centre);
  /// Up by `climb` (and any upward motion), across with sliding, then down; returns the flags.
  unsigned Slide(Vector3& centre, const Vector3& motion, float climb, Vector3& ground, bool& landed) const;

  friend class Physics3DWorld;
  CollisionFlags flags_ = CollisionNone;
  Vector3 velocity_;
  // The capsule only needs pushing out of things when a body touched it in a step or its
  // transform was moved from where the last Move left it.
  Vector3 placed_;
  bool placedValid_ = false;
  bool bodyTouched_ = true;
};

}  // namespace engine
