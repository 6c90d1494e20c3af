#pragma once
// A 3D rigid body. Its shape is the Collider on the same object; without one it takes no part
// in the simulation. Fields set before the body exists apply when it is built; the setters
// below apply at once to a built body.
//
// Forces (Force, Acceleration) act over the next physics step and are then cleared; impulses
// (Impulse, VelocityChange) change the velocity at once. Only dynamic bodies move by forces; a
// kinematic body follows its transform and pushes what it meets. Angular velocities are
// radians per second.
#include "engine/core/Component.hpp"
#include "engine/physics3d/Physics3DTypes.hpp"

class btRigidBody;

namespace engine {

class Collider;

class Rigidbody final : public Component {
 public:
  ENGINE_COMPONENT(Rigidbody)

  float mass = 1.0f;
  /// Linear and angular damping, per second (0: none).
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  bool freezeRotation = false;
  /// Drawing blends the body's pose between the last two steps (Physics3DWorld::DrawPoseOf).
  bool interpolation = false;

  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  Vector3 angularVelocity() const;
  void SetAngularVelocity(const Vector3& w);
  void SetMass(float kg);
  void SetDrag(float linear, float angular);
  void SetUseGravity(bool on);
  void SetIsKinematic(bool on);
  Vector3 worldCenterOfMass() const;
  bool IsSleeping() const;

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  /// Pushes at a world point: the off-centre part turns the body (torque r x F).
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

  Collider* collider() const { return collider_; }
  btRigidBody* body() const;

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  friend class Collider;
  friend class Physics3DWorld;
  void ApplySettings();
  Collider* collider_ = nullptr;
  // Poses after the last two steps, for drawing in between.
  Vector3 prevPos_, curPos_;
  Quaternion prevRot_, curRot_;
  bool hasPoses_ = false;
  bool removed_ = false;
};

}  // namespace engine
