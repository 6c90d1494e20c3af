/*
 * Keeps a Box2D revolute joint matched to the component's settings. OnEnable registers with the
 * current world and calls TryCreate, which returns without effect until both bodies exist in that
 * world, so it can be called again at any time. Settings Box2D can change on a live joint go
 * straight to joint_; the others go through Rebuild. The automatic connected anchor and the rest
 * angle are taken at the first creation and survive rebuilds until a setter clears their flags.
 */
#include "engine/physics2d/HingeJoint2D.hpp"

#include <box2d/b2_body.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/physics2d/Physics2DWorld.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"

namespace engine {

// Members go to the visitor directly, past the setters, so TryCreate sorts the limits and clamps
// the torque itself.
void HingeJoint2D::Fields(FieldVisitor& v) {
  v("connectedBody", connectedBody_);
  v("anchor", anchor_, kCoordinateRange);
  v("connectedAnchor", connectedAnchor_, kCoordinateRange);
  v("autoConfigureConnectedAnchor", autoConfigure_);
  v("enableCollision", enableCollision_);
  v("useLimits", useLimits_);
  v("lowerAngle", lowerAngle_);
  v("upperAngle", upperAngle_);
  v("useMotor", useMotor_);
  v("motorSpeed", motorSpeed_, FieldRange{-1e5f, 1e5f});
  v("maxMotorTorque", maxMotorTorque_, FieldRange{0.0f, 1e9f});
  v("breakForce", breakForce_);
}

void HingeJoint2D::OnEnable() {
  if (!world_) world_ = Physics2DWorld::Current();
  if (!world_) return;
  broken_ = false;
  world_->AddJoint(this);
  TryCreate();
}

void HingeJoint2D::OnDisable() {
  if (!world_) return;
  // The joint goes first, while world_ is still set: DestroyJoint needs it.
  DestroyJoint();
  world_->RemoveJoint(this);
  world_ = nullptr;
}

// Only drops the pointers, destroying and unregistering nothing; the next OnEnable picks up the
// current world.
void HingeJoint2D::ForgetWorld() {
  joint_ = nullptr;
  world_ = nullptr;
  worldIndex_ = -1;
}

void HingeJoint2D::TryCreate() {
  if (!world_ || joint_ || !isActiveAndEnabled()) return;
  Rigidbody2D* own = GetComponent<Rigidbody2D>();
  if (!own || !own->b2body() || own->world_ != world_) return;  // waits for its body
  Rigidbody2D* other = connectedBody_.get();
  if (other) hadConnected_ = true;
  // hadConnected_ tells a destroyed body from a hinge meant for the world, which both read as null
  // here.
  if (!other && hadConnected_) return;  // the connected body is gone
  if (other && (!other->b2body() || other->world_ != world_)) return;
  if (other == own) return;
  b2Body* a = other ? other->b2body() : world_->ground();
  b2Body* b = own->b2body();

  Vector3 wa = transform().TransformPoint(Vector3(anchor_));
  if (autoConfigure_ && !anchorConfigured_) {
    connectedAnchor_ = other ? Vector2(other->transform().InverseTransformPoint(wa)) : Vector2(wa);
    anchorConfigured_ = true;
  }
  Vector3 wb = other ? other->transform().TransformPoint(Vector3(connectedAnchor_)) : Vector3(connectedAnchor_);
  // Kept across rebuilds so the limits do not shift. With bodies first at 30 and 10 degrees the
  // rest angle is 20; if the hinge is made again at 50 and 10, jointAngle reads 40 - 20 = 20, not
  // 0.
  if (!haveReference_) {
    referenceAngle_ = b->GetAngle() - a->GetAngle();
    haveReference_ = true;
  }
  b2RevoluteJointDef def;
  def.bodyA = a;
  def.bodyB = b;
  def.localAnchorA = a->GetLocalPoint(b2Vec2(wb.x, wb.y));
  def.localAnchorB = b->GetLocalPoint(b2Vec2(wa.x, wa.y));
  def.referenceAngle = referenceAngle_;
  def.enableLimit = useLimits_;
  // Box2D needs lower <= upper, so limits given as 45 and -45 become -45 to 45.
  def.lowerAngle = std::min(lowerAngle_, upperAngle_) * Mathf::Deg2Rad;
  def.upperAngle = std::max(lowerAngle_, upperAngle_) * Mathf::Deg2Rad;
  def.enableMotor = useMotor_;
  def.motorSpeed = motorSpeed_ * Mathf::Deg2Rad;
  def.maxMotorTorque = std::max(0.0f, maxMotorTorque_) * Mathf::Deg2Rad;
  def.collideConnected = enableCollision_;
  // Leads from a b2Joint back to this component.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  joint_ = static_cast<b2RevoluteJoint*>(world_->b2world().CreateJoint(&def));
}

void HingeJoint2D::DestroyJoint() {
  if (joint_ && world_) {
    world_->b2world().DestroyJoint(joint_);
    world_->jointsWaiting_ = true;
  }
  joint_ = nullptr;
}

// Box2D has already freed the joint here, so it must not be destroyed again.
void HingeJoint2D::OnJointLost() {
  joint_ = nullptr;
  if (world_) world_->jointsWaiting_ = true;
}

void HingeJoint2D::SetBreakForce(float force) {
  // Negative and NaN forces become 0, which means any reaction force breaks the hinge, not that it
  // is unbreakable.
  breakForce_ = force > 0.0f ? force : 0.0f;
  if (world_) world_->UpdateBreakable(this);
}

void HingeJoint2D::Rebuild() {
  if (!world_) return;
  DestroyJoint();
  TryCreate();
}

void HingeJoint2D::SetConnectedBody(Rigidbody2D* body) {
  connectedBody_ = body;
  // Passing null is a deliberate choice of the world, so it must not look like a lost body.
  hadConnected_ = body != nullptr;
  anchorConfigured_ = false;
  haveReference_ = false;
  Rebuild();
}

void HingeJoint2D::SetAnchor(Vector2 anchor) {
  anchor_ = anchor;
  // The connected anchor is worked out again from the new anchor; the rest angle stays.
  if (autoConfigure_) anchorConfigured_ = false;
  Rebuild();
}

void HingeJoint2D::SetConnectedAnchor(Vector2 anchor) {
  connectedAnchor_ = anchor;
  // Switched off so that TryCreate keeps the given point.
  autoConfigure_ = false;
  anchorConfigured_ = true;
  Rebuild();
}

void HingeJoint2D::SetEnableCollision(bool on) {
  if (on == enableCollision_) return;
  enableCollision_ = on;
  // Box2D takes collideConnected only when a joint is created.
  Rebuild();
}

void HingeJoint2D::SetUseLimits(bool on) {
  useLimits_ = on;
  if (joint_) joint_->EnableLimit(on);
}

void HingeJoint2D::SetLimits(float lowerDegrees, float upperDegrees) {
  if (!std::isfinite(lowerDegrees) || !std::isfinite(upperDegrees)) return;
  lowerAngle_ = lowerDegrees;
  upperAngle_ = upperDegrees;
  if (joint_)
    joint_->SetLimits(std::min(lowerDegrees, upperDegrees) * Mathf::Deg2Rad, std::max(lowerDegrees, upperDegrees) * Mathf::Deg2Rad);
}

void HingeJoint2D::SetUseMotor(bool on) {
  useMotor_ = on;
  if (joint_) joint_->EnableMotor(on);
}

void HingeJoint2D::SetMotor(float speedDegreesPerSecond, float maxTorque) {
  if (!std::isfinite(speedDegreesPerSecond) || !std::isfinite(maxTorque)) return;
  motorSpeed_ = speedDegreesPerSecond;
  maxMotorTorque_ = std::max(0.0f, maxTorque);
  if (joint_) {
    joint_->SetMotorSpeed(motorSpeed_ * Mathf::Deg2Rad);
    joint_->SetMaxMotorTorque(maxMotorTorque_ * Mathf::Deg2Rad);
  }
}

float HingeJoint2D::jointAngle() const { return joint_ ? joint_->GetJointAngle() * Mathf::Rad2Deg : 0.0f; }
float HingeJoint2D::jointSpeed() const { return joint_ ? joint_->GetJointSpeed() * Mathf::Rad2Deg : 0.0f; }
float HingeJoint2D::referenceAngle() const { return referenceAngle_ * Mathf::Rad2Deg; }

Vector2 HingeJoint2D::reactionForce() const {
  if (!joint_) return {};
  // Box2D stores the last step's impulse; times steps per second this is a force, so 0.2 at 50
  // steps gives 10 newtons.
  b2Vec2 f = joint_->GetReactionForce(world_ ? world_->lastInvDt_ : 50.0f);
  return {f.x, f.y};
}

bool HingeJoint2D::ShouldBreak(float invDt) const {
  // FLT_MAX, the default, and infinity mean unbreakable.
  if (!joint_ || breakForce_ >= FLT_MAX) return false;
  return joint_->GetReactionForce(invDt).Length() > breakForce_;
}

}  // namespace engine
