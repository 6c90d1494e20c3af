#pragma once
// A hinge (Box2D revolute joint) between the Rigidbody2D on this object and a connected body,
// or the world when there is none. The joint exists while the component is enabled and both
// bodies exist; disabling the component removes it, enabling makes it again. A connected body
// that is destroyed leaves the hinge unjoined (it does not fall back to the world).
//
// Angles are degrees. jointAngle is this body's angle minus the connected body's, minus the
// rest angle they had when the hinge was first made; the limits are measured the same way, so
// lower <= 0 <= upper keeps the rest pose allowed. Motor torque uses the same degree-based
// unit as Rigidbody2D::AddTorque.
#include <cfloat>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Vector.hpp"

class b2RevoluteJoint;

namespace engine {

class Physics2DWorld;
class Rigidbody2D;

class HingeJoint2D final : public Component {
 public:
  ENGINE_COMPONENT(HingeJoint2D)

  /// Empty: hinged to a point in the world.
  Rigidbody2D* connectedBody() const { return connectedBody_.get(); }
  void SetConnectedBody(Rigidbody2D* body);
  /// The hinge point in this object's local space.
  Vector2 anchor() const { return anchor_; }
  void SetAnchor(Vector2 anchor);
  /// The hinge point in the connected body's local space (a world point without one). While
  /// autoConfigureConnectedAnchor is on, it is taken from the anchor when the hinge is first made.
  Vector2 connectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(Vector2 anchor);
  bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
  void SetAutoConfigureConnectedAnchor(bool on) { autoConfigure_ = on; }
  /// Whether the two bodies collide with each other.
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool on);

  bool useLimits() const { return useLimits_; }
  void SetUseLimits(bool on);
  float lowerAngle() const { return lowerAngle_; }
  float upperAngle() const { return upperAngle_; }
  void SetLimits(float lowerDegrees, float upperDegrees);

  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool on);
  float motorSpeed() const { return motorSpeed_; }
  float maxMotorTorque() const { return maxMotorTorque_; }
  void SetMotor(float speedDegreesPerSecond, float maxTorque);

  /// A reaction force above this breaks the hinge: it is removed and the component disabled. Only
  /// hinges with a finite break force are checked each step (the field counts from OnEnable on).
  float breakForce() const { return breakForce_; }
  void SetBreakForce(float force);
  bool broken() const { return broken_; }

  /// The hinge exists in the world now.
  bool isJoined() const { return joint_ != nullptr; }
  float jointAngle() const;
  /// Degrees per second.
  float jointSpeed() const;
  /// Rest angle between the bodies (degrees), fixed when the hinge is first made.
  float referenceAngle() const;
  /// Force the hinge applied in the last step, newtons.
  Vector2 reactionForce() const;

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics2DWorld;
  friend class WorldDestructionListener;

  void TryCreate();
  void DestroyJoint();
  void Rebuild();
  /// Box2D removed the joint with one of its bodies.
  void OnJointLost();
  void ForgetWorld();
  bool ShouldBreak(float invDt) const;

  Ref<Rigidbody2D> connectedBody_;
  Vector2 anchor_;
  Vector2 connectedAnchor_;
  bool autoConfigure_ = true;
  bool enableCollision_ = false;
  bool useLimits_ = false;
  float lowerAngle_ = 0.0f;
  float upperAngle_ = 0.0f;
  bool useMotor_ = false;
  float motorSpeed_ = 0.0f;
  float maxMotorTorque_ = 10000.0f;
  float breakForce_ = FLT_MAX;

  Physics2DWorld* world_ = nullptr;
  int worldIndex_ = -1;
  b2RevoluteJoint* joint_ = nullptr;
  bool hadConnected_ = false;
  bool anchorConfigured_ = false;
  bool haveReference_ = false;
  float referenceAngle_ = 0.0f;  // rad
  bool broken_ = false;
};

}  // namespace engine
