#pragma once
// A 2D rigid body on a scene object. Its colliders are the Collider2Ds on its object and on
// descendants that have no nearer Rigidbody2D.
//
// The body is made when the component is first enabled, from the object's world pose, and
// destroyed with the component. An inactive object (or a disabled component) keeps its body but
// takes it out of the simulation, like simulated = false.
//
// Units: metres, kilograms, seconds. Angles and angular velocities are degrees (per second),
// counter-clockwise. Torques and angular impulses use the same degree-based unit: an angular
// impulse J changes angularVelocity by J / inertia degrees per second (a torque T does so per
// second of being applied), so the game's spin values read the same as its angular velocities.
// Forces at a point (AddForceAtPosition) turn the body physically: their torque is r x F.
#include <box2d/b2_body.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/physics2d/Physics2DTypes.hpp"

namespace engine {

class Collider2D;
class Physics2DWorld;

class Rigidbody2D final : public Component {
 public:
  ENGINE_COMPONENT(Rigidbody2D)

  RigidbodyType2D bodyType() const { return bodyType_; }
  /// Switchable at any time. Contacts of the body end at once (exits delivered in the call) and
  /// are found again by the next step. Static bodies lose their velocity.
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
  /// true: kinematic; false: dynamic.
  void SetIsKinematic(bool kinematic) { SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }
  /// An unsimulated body takes no part in the step, contacts or queries.
  bool simulated() const { return simulated_; }
  void SetSimulated(bool on);

  /// Mass in kg. Unless set, it follows from the colliders' areas and densities (triggers add
  /// nothing); a dynamic body with no mass at all weighs 1 kg, as in Box2D.
  float mass() const;
  /// A positive mass scales the colliders' densities to reach it; 0 returns to density-based mass.
  void SetMass(float kg);
  bool useAutoMass() const { return mass_ <= 0.0f; }
  /// Rotational inertia about the centre of mass, kg m^2.
  float inertia() const;
  /// Centre of mass in the body's local space (unscaled), and in the world.
  Vector2 centerOfMass() const;
  Vector2 worldCenterOfMass() const;

  /// Velocity of the centre of mass, units per second.
  Vector2 velocity() const;
  void SetVelocity(Vector2 v);
  /// Degrees per second.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  float linearDrag() const { return linearDrag_; }
  void SetLinearDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);
  /// Continuous collision against other dynamic bodies too (Box2D "bullet").
  bool continuous() const { return continuous_; }
  void SetContinuous(bool on);
  /// Drawing interpolates this body's pose between steps (DrawPose.hpp).
  bool interpolation() const { return interpolation_; }
  void SetInterpolation(bool on);

  // Forces act on dynamic bodies only and wake them.
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddRelativeForce(Vector2 localForce, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  /// Degree-based torque (see the header comment); Impulse mode gives an angular impulse.
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  /// Moves the body to the target during the next step through its velocity, so contacts and
  /// joints are solved on the way (what they push against pushes back). A dynamic body keeps
  /// the velocity it moved with; a kinematic one gets its own velocity back after the step.
  /// MoveRotation turns about the centre of mass. The last call before a step wins. Box2D caps
  /// a step's motion at 2 units and 90 degrees; use SetPosition/SetRotation to jump.
  void MovePosition(Vector2 position) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) return;
    movePosition_ = position;
    moves_ |= kMovePosition;
  }
  void MoveRotation(float angleDegrees) {
    if (!std::isfinite(angleDegrees)) return;
    moveRotation_ = angleDegrees * Mathf::Deg2Rad;
    moves_ |= kMoveRotation;
  }

  /// Body origin (= the object's world position) and rotation in degrees (not wrapped).
  Vector2 position() const;
  /// Inline: balancers and aim scripts read it every step, often twice.
  float rotation() const { return (body_ ? body_->GetAngle() : TransformAngle()) * Mathf::Rad2Deg; }
  /// Jump there now (body and transform); velocity is kept.
  void SetPosition(Vector2 p);
  void SetRotation(float angleDegrees);

  Vector2 GetPointVelocity(Vector2 worldPoint) const;
  Vector2 GetRelativePointVelocity(Vector2 localPoint) const;
  Vector2 GetPoint(Vector2 worldPoint) const;
  Vector2 GetRelativePoint(Vector2 localPoint) const;

  bool IsSleeping() const;
  bool IsAwake() const { return !IsSleeping(); }
  void WakeUp();
  void Sleep();
  /// True when the body is in a world and takes part in the simulation now.
  bool isSimulating() const;

  /// Pose between the last two physics steps: fraction 0 is the previous step, 1 the latest.
  Pose2D InterpolatedPose(float fraction) const;

  /// Colliders whose shapes are on this body now.
  const std::vector<Collider2D*>& attachedColliders() const { return colliders_; }
  b2Body* b2body() const { return body_; }

  void Fields(FieldVisitor& v) override;
  void PrepareDormant() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Physics2DWorld;
  friend class Collider2D;
  friend class HingeJoint2D;

  void CreateBody();
  float TransformAngle() const;  // rad
  void DestroyBody();
  void ApplyEnabled();
  void ApplyType();
  /// Mass data from the attached colliders (and the explicit mass).
  void RecomputeMass();
  void Attach(Collider2D* c);
  void Detach(Collider2D* c);
  /// Colliders below this body that belong to it re-attach (after it is made).
  void ClaimColliders();
  /// The world is going away: forget every Box2D object.
  void ForgetWorld();
  void SnapInterpolation();
  /// Remembers the transform's z, whether it turns about z only, and how deep it sits in which
  /// hierarchy. They hold until the transform changes or is re-parented (either sets
  /// hasChanged); writing body poses back keeps them.
  void CachePlacement();

  // Step support (called by the world).
  void PushFromTransform(float dt);
  /// Inline: the world runs it for every body with a move, each step.
  void PrepareMove(float dt);
  [[gnu::noinline]] void PrepareLinearMove(float dt, float angle, bool dynamic);
  void FinishMove();
  /// The body's pose after a step (inline: the write-back runs it for every body).
  void RecordPose(float x, float y, float a) {
    prevX_ = curX_;
    prevY_ = curY_;
    prevA_ = curA_;
    curX_ = x;
    curY_ = y;
    curA_ = a;
  }

  // Read by every step: together, right after the component's own fields.
  b2Body* body_ = nullptr;
  // Interpolation: body origin and angle (rad) after the previous and the latest step.
  float prevX_ = 0, prevY_ = 0, prevA_ = 0, curX_ = 0, curY_ = 0, curA_ = 0;
  float depthZ_ = 0.0f;        // world z of the transform
  float moveRotation_ = 0.0f;  // rad
  float bodyAngularDamping_ = 0.0f;  // the body's own, kept here: a turn reads it every step
  Vector2 movePosition_;
  bool planar_ = true;  // the transform's world rotation is about z only
  // Moves for the next step, as bits: the step tests them with one load.
  static constexpr uint8_t kMovePosition = 1, kMoveRotation = 2;
  uint8_t moves_ = 0;
  // A kinematic body's own velocity, given back after a step of moving or following its transform.
  bool moving_ = false;
  bool driven_ = false;  // kinematic following its moved transform this step
  bool writing_ = false;  // writes its pose back in this step's write-back (set there)
  float keepLinX_ = 0, keepLinY_ = 0, keepAng_ = 0;

  // Runtime.
  Physics2DWorld* world_ = nullptr;
  std::vector<Collider2D*> colliders_;
  int worldIndex_ = -1;
  float massValue_ = 0.0f;           // mass as reported (also for kinematic and static bodies)
  int depth_ = 0;                    // ancestors above the transform
  const Transform* root_ = nullptr;  // top of its hierarchy (groups write-back by tree)
  Vector2 pendingVelocity_;          // kept until the body exists
  float pendingAngular_ = 0.0f;      // rad/s

  // Authored fields.
  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  bool simulated_ = true;
  float mass_ = 0.0f;
  float linearDrag_ = 0.0f;
  float angularDrag_ = 0.05f;
  float gravityScale_ = 1.0f;
  bool freezeRotation_ = false;
  bool continuous_ = false;
  bool interpolation_ = true;
};

inline void Rigidbody2D::PrepareMove(float dt) {
  // The world calls this only with a move pending.
  const bool linear = (moves_ & kMovePosition) != 0, angular = (moves_ & kMoveRotation) != 0;
  moves_ = 0;
  const b2BodyType type = body_->GetType();
  if (type == b2_staticBody || driven_) return;
  const bool dynamic = type == b2_dynamicBody;
  if (!dynamic) {  // given back after the step (FinishMove); a dynamic body keeps what it moved with
    keepLinX_ = body_->GetLinearVelocity().x;
    keepLinY_ = body_->GetLinearVelocity().y;
    keepAng_ = body_->GetAngularVelocity();
  }
  float angle = angular ? moveRotation_ : body_->GetAngle();
  if (linear) PrepareLinearMove(dt, angle, dynamic);
  if (angular) {
    float w = (angle - body_->GetAngle()) / dt;
    body_->SetAngularVelocity(dynamic ? w * (1.0f + dt * bodyAngularDamping_) : w);
  }
  moving_ = !dynamic;  // only a kinematic body has its own velocity to get back
  body_->SetAwake(true);
}

}  // namespace engine
