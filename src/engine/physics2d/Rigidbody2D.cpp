/*
 * Mirrors one scene object in a Box2D body. Setters store the authored value and forward it once
 * body_ exists; velocities set earlier wait in the pending fields until CreateBody hands them
 * over. Mass is computed here from the attached colliders, so calls that make Box2D reset it are
 * followed by RecomputeMass. Changes that make Box2D drop contacts, such as a new body type, end
 * with DeliverScriptExits. Around a step, PushFromTransform and PrepareMove turn target poses into
 * velocities, and FinishMove gives a kinematic body its own velocity back.
 */
#include "engine/physics2d/Rigidbody2D.hpp"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/physics2d/Box2DConvert.hpp"
#include "engine/physics2d/Collider2D.hpp"
#include "engine/physics2d/Physics2DWorld.hpp"

namespace engine {

using b2conv::Finite;
using b2conv::FromB2;
using b2conv::ToB2;
using b2conv::WrapDelta;
using b2conv::ZAngle;

namespace {
// Differences up to this, in units and in radians, count as no move.
constexpr float kPoseEpsilon = 1e-5f;
// A kinematic body whose transform jumps further than this in one step is placed there at once
// instead of being driven (Box2D caps a step's travel at 2 units and a quarter turn).
constexpr float kMaxDriveDistance = 1.0f;
constexpr float kMaxDriveAngle = 0.25f * Mathf::PI;

b2BodyType BodyTypeOf(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}
}  // namespace

void Rigidbody2D::Fields(FieldVisitor& v) {
  v("bodyType", bodyType_);
  v("simulated", simulated_);
  v("mass", mass_, FieldRange{0.0f, 1e6f});
  v("linearDrag", linearDrag_, FieldRange{0.0f, 1e4f});
  v("angularDrag", angularDrag_, FieldRange{0.0f, 1e4f});
  v("gravityScale", gravityScale_, FieldRange{-100.0f, 100.0f});
  v("freezeRotation", freezeRotation_);
  v("continuous", continuous_);
  v("interpolation", interpolation_);
}

// --- lifetime ---------------------------------------------------------------------------------

void Rigidbody2D::OnEnable() {
  if (!world_) world_ = Physics2DWorld::Current();
  // Without a world the component stays bodiless: getters fall back to the transform and the
  // pending values.
  if (!world_) return;
  if (!body_) {
    CreateBody();
    return;
  }
  // Back in the simulation where the object stands now.
  Vector3 p = transform().position();
  // The body's angle is not wrapped, so the transform's angle is applied as a difference from the
  // current one instead of replacing it.
  body_->SetTransform(b2Vec2(p.x, p.y), body_->GetAngle() + WrapDelta(ZAngle(transform().rotation()), body_->GetAngle()));
  CachePlacement();
  ApplyEnabled();
  SnapInterpolation();
}

// Counts every collider in the subtree, including those a nearer body will own, so the reserved
// room is an upper bound.
void Rigidbody2D::PrepareDormant() {
  size_t below = 0;
  gameObject().ForEachComponentInChildren<Collider2D>([&below](Collider2D&) { ++below; }, true);
  colliders_.reserve(below);
  if (Physics2DWorld* w = Physics2DWorld::Current()) w->ExpectBodies(1, interpolation_);
}

void Rigidbody2D::OnDisable() {
  if (!body_) return;
  // The body is kept and only disabled; Box2D ends its contacts at that moment, and the next call
  // delivers those exits.
  ApplyEnabled();
  world_->DeliverScriptExits();
}

void Rigidbody2D::OnDestroy() { DestroyBody(); }

void Rigidbody2D::CreateBody() {
  Vector3 p = transform().position();
  b2BodyDef def;
  def.type = BodyTypeOf(bodyType_);
  def.position.Set(p.x, p.y);
  def.angle = ZAngle(transform().rotation());
  def.linearVelocity = b2conv::ToB2(pendingVelocity_);
  def.angularVelocity = pendingAngular_;
  def.linearDamping = std::max(0.0f, linearDrag_);
  def.angularDamping = std::max(0.0f, angularDrag_);
  def.gravityScale = gravityScale_;
  def.fixedRotation = freezeRotation_;
  def.bullet = continuous_;
  def.enabled = simulated_ && isActiveAndEnabled();
  // Leads from a Box2D body back to its component.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = world_->b2world().CreateBody(&def);
  bodyAngularDamping_ = def.angularDamping;
  CachePlacement();
  world_->AddBody(this);
  if (interpolation_) world_->SetInterpolating(this, true);
  SnapInterpolation();
  ClaimColliders();
  // Needed even when no collider was claimed: no Attach has run then, and an explicit mass and
  // massValue_ would stay unset.
  RecomputeMass();
  world_->RetryPendingJoints();
  world_->DeliverScriptExits();
}

void Rigidbody2D::ClaimColliders() {
  // Build only re-makes Box2D fixtures: the subtree's components stay as they are.
  gameObject().ForEachComponentInChildren<Collider2D>([this](Collider2D& c) {
    // Skips colliders that are not in this world, already sit on this body, or belong to a nearer
    // one.
    if (c.world_ == world_ && c.attached_ != this && c.FindBody() == this) c.Build();
  });
}

// The shapes go while the body still exists, and body_ is cleared before the colliders rebuild, so
// none of them can attach to a destroyed body.
void Rigidbody2D::DestroyBody() {
  if (!body_ || !world_) return;
  Physics2DWorld* w = world_;
  // A copy, because Detach erases from colliders_ and the list is needed again after the body is
  // gone.
  std::vector<Collider2D*> cols = colliders_;
  for (Collider2D* c : cols) c->DestroyShapes();
  w->SetInterpolating(this, false);
  w->b2world().DestroyBody(body_);  // its joints go too; the hinges hear of it and wait
  body_ = nullptr;
  w->RemoveBody(this);
  // Colliders that outlive the body move to the next body up, or stand on their own. When the
  // object itself is going, so are they.
  if (!gameObject().destroyed())
    for (Collider2D* c : cols) c->Build();
  w->DeliverScriptExits();
}

// Makes no Box2D call. With body_ null, a later DestroyBody returns at once, so a component that
// outlives its world destroys nothing twice.
void Rigidbody2D::ForgetWorld() {
  body_ = nullptr;
  colliders_.clear();
  world_ = nullptr;
  worldIndex_ = -1;
}

void Rigidbody2D::Attach(Collider2D* c) {
  // A collider listed twice would have its mass counted twice.
  if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
  RecomputeMass();
}

void Rigidbody2D::Detach(Collider2D* c) {
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
  RecomputeMass();
}

void Rigidbody2D::RecomputeMass() {
  if (!body_) return;
  // Contributions come as (mass, mass-weighted centre, inertia about the body origin).
  float m = 0.0f, inertia = 0.0f;
  b2Vec2 weighted(0.0f, 0.0f);
  for (Collider2D* c : colliders_) {
    b2MassData md = c->MassContribution();
    m += md.mass;
    weighted += md.center;
    inertia += md.I;
  }
  b2MassData data{0.0f, b2Vec2(0.0f, 0.0f), 0.0f};
  if (m > 0.0f) {
    // Example: 1 kg centred at x = 0 and 3 kg at x = 2 give a weighted sum of 6 over 4 kg, so the
    // centre is at 1.5.
    data.center = (1.0f / m) * weighted;
    data.mass = m;
    data.I = inertia;
    if (mass_ > 0.0f) {  // explicit mass: every density scaled by the same factor
      // Scaling all densities alike leaves the centre where it is: with 4 kg of shapes and mass_
      // at 8, only mass and inertia double.
      data.I *= mass_ / m;
      data.mass = mass_;
    }
  } else {
    data.mass = mass_ > 0.0f ? mass_ : 1.0f;  // no shapes: Box2D's 1 kg, or the given mass; no rotation
  }
  // Box2D wants a positive inertia about the centre of mass, else the body does not turn.
  if (data.I - data.mass * b2Dot(data.center, data.center) <= 1e-9f) data.I = 0.0f;
  massValue_ = data.mass;
  // Box2D ignores mass data on other body types; SetBodyType recomputes, so a body that turns
  // dynamic gets its mass then.
  if (body_->GetType() == b2_dynamicBody) body_->SetMassData(&data);
}

void Rigidbody2D::ApplyEnabled() {
  // Both conditions count, so SetSimulated(true) on an inactive object does not bring the body
  // back.
  if (body_) body_->SetEnabled(simulated_ && isActiveAndEnabled());
}

// --- properties -------------------------------------------------------------------------------

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type == bodyType_) return;
  bodyType_ = type;
  if (!body_) return;
  body_->SetType(BodyTypeOf(type));
  RecomputeMass();  // SetType resets the mass from the fixtures' densities
  if (type != RigidbodyType2D::Static) body_->SetAwake(true);
  world_->DeliverScriptExits();
}

void Rigidbody2D::SetSimulated(bool on) {
  if (on == simulated_) return;
  simulated_ = on;
  if (!body_) return;
  ApplyEnabled();
  if (on) SnapInterpolation();
  world_->DeliverScriptExits();
}

float Rigidbody2D::mass() const { return body_ ? massValue_ : (mass_ > 0.0f ? mass_ : 0.0f); }

void Rigidbody2D::SetMass(float kg) {
  if (!std::isfinite(kg)) return;
  // A negative mass becomes 0, which means density-based mass.
  mass_ = std::max(0.0f, kg);
  RecomputeMass();
}

float Rigidbody2D::inertia() const {
  if (!body_ || body_->GetType() != b2_dynamicBody) return 0.0f;
  const b2Vec2& c = body_->GetLocalCenter();
  // Box2D reports inertia about the body origin; the parallel axis term is taken off. With 2 kg
  // centred 3 units from the origin, a reported 20 gives 20 - 18 = 2.
  return body_->GetInertia() - body_->GetMass() * b2Dot(c, c);
}

Vector2 Rigidbody2D::centerOfMass() const { return body_ ? FromB2(body_->GetLocalCenter()) : Vector2{}; }
Vector2 Rigidbody2D::worldCenterOfMass() const {
  return body_ ? FromB2(body_->GetWorldCenter()) : Vector2(transform().position());
}

Vector2 Rigidbody2D::velocity() const { return body_ ? FromB2(body_->GetLinearVelocity()) : pendingVelocity_; }

void Rigidbody2D::SetVelocity(Vector2 v) {
  if (!Finite(v)) return;
  if (body_) body_->SetLinearVelocity(b2conv::ToB2(v));
  else pendingVelocity_ = v;
}

float Rigidbody2D::angularVelocity() const {
  return (body_ ? body_->GetAngularVelocity() : pendingAngular_) * Mathf::Rad2Deg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond)) return;
  float w = degreesPerSecond * Mathf::Deg2Rad;
  if (body_) body_->SetAngularVelocity(w);
  else pendingAngular_ = w;
}

void Rigidbody2D::SetGravityScale(float scale) {
  if (!std::isfinite(scale)) return;
  gravityScale_ = scale;
  if (body_) {
    body_->SetGravityScale(scale);
    // A sleeping body would not feel the new scale until something else woke it.
    body_->SetAwake(true);
  }
}

void Rigidbody2D::SetLinearDrag(float drag) {
  if (!std::isfinite(drag)) return;
  linearDrag_ = std::max(0.0f, drag);
  if (body_) body_->SetLinearDamping(linearDrag_);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  if (!std::isfinite(drag)) return;
  angularDrag_ = std::max(0.0f, drag);
  if (body_) {
    body_->SetAngularDamping(angularDrag_);
    // PrepareMove reads this copy, so it must change together with the body's damping.
    bodyAngularDamping_ = angularDrag_;
  }
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  if (!body_) return;
  body_->SetFixedRotation(freeze);
  RecomputeMass();  // SetFixedRotation resets the mass data
}

void Rigidbody2D::SetContinuous(bool on) {
  continuous_ = on;
  if (body_) body_->SetBullet(on);
}

void Rigidbody2D::SetInterpolation(bool on) {
  if (on == interpolation_) return;
  interpolation_ = on;
  if (body_) {
    world_->SetInterpolating(this, on);
    SnapInterpolation();
  }
}

// --- forces -----------------------------------------------------------------------------------

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  // Before the body exists a force is dropped, unlike a velocity, which is kept for CreateBody.
  if (!body_ || !Finite(force)) return;
  if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulseToCenter(b2conv::ToB2(force), true);
  else body_->ApplyForceToCenter(b2conv::ToB2(force), true);
}

void Rigidbody2D::AddRelativeForce(Vector2 localForce, ForceMode2D mode) {
  if (!body_ || !Finite(localForce)) return;
  AddForce(FromB2(body_->GetWorldVector(b2conv::ToB2(localForce))), mode);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
  if (!body_ || !Finite(force) || !Finite(worldPoint)) return;
  if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulse(b2conv::ToB2(force), b2conv::ToB2(worldPoint), true);
  else body_->ApplyForce(b2conv::ToB2(force), b2conv::ToB2(worldPoint), true);
}

// Box2D works in radians, and converting the torque alone is enough: an impulse of 90 on an
// inertia of 2 adds 0.785 rad/s, which angularVelocity() reads as 45 degrees per second.
void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!body_ || !std::isfinite(torque)) return;
  float t = torque * Mathf::Deg2Rad;  // degree-based units (see the header)
  if (mode == ForceMode2D::Impulse) body_->ApplyAngularImpulse(t, true);
  else body_->ApplyTorque(t, true);
}

// --- moves and poses --------------------------------------------------------------------------

Vector2 Rigidbody2D::position() const { return body_ ? FromB2(body_->GetPosition()) : Vector2(transform().position()); }

float Rigidbody2D::TransformAngle() const { return ZAngle(transform().rotation()); }

void Rigidbody2D::SetPosition(Vector2 p) {
  if (!Finite(p)) return;
  Transform& t = transform();
  t.SetPosition({p.x, p.y, t.position().z});
  if (body_) {
    body_->SetTransform(b2conv::ToB2(p), body_->GetAngle());
    if (body_->GetType() != b2_staticBody) body_->SetAwake(true);
    // Body and transform already agree, so there is nothing left to push at the next step; the
    // cached placement is refreshed here instead.
    t.hasChanged = false;
    CachePlacement();
    SnapInterpolation();
  }
}

void Rigidbody2D::SetRotation(float angleDegrees) {
  if (!std::isfinite(angleDegrees)) return;
  float a = angleDegrees * Mathf::Deg2Rad;
  Transform& t = transform();
  t.SetRotation(b2conv::WithZAngle(t.rotation(), a));
  if (body_) {
    // The body keeps the angle as given: after SetRotation(450), rotation() reads 450 although the
    // transform shows a quarter turn.
    body_->SetTransform(body_->GetPosition(), a);
    if (body_->GetType() != b2_staticBody) body_->SetAwake(true);
    t.hasChanged = false;
    CachePlacement();
    SnapInterpolation();
  }
}

Vector2 Rigidbody2D::GetPointVelocity(Vector2 worldPoint) const {
  return body_ ? FromB2(body_->GetLinearVelocityFromWorldPoint(b2conv::ToB2(worldPoint))) : Vector2{};
}
Vector2 Rigidbody2D::GetRelativePointVelocity(Vector2 localPoint) const {
  return body_ ? FromB2(body_->GetLinearVelocityFromLocalPoint(b2conv::ToB2(localPoint))) : Vector2{};
}
// From world to body space, without scale; GetRelativePoint goes the other way. Without a body
// both return the point unchanged.
Vector2 Rigidbody2D::GetPoint(Vector2 worldPoint) const {
  return body_ ? FromB2(body_->GetLocalPoint(b2conv::ToB2(worldPoint))) : worldPoint;
}
Vector2 Rigidbody2D::GetRelativePoint(Vector2 localPoint) const {
  return body_ ? FromB2(body_->GetWorldPoint(b2conv::ToB2(localPoint))) : localPoint;
}

// Without a body this is false, so IsAwake() is true.
bool Rigidbody2D::IsSleeping() const { return body_ && !body_->IsAwake(); }
void Rigidbody2D::WakeUp() {
  if (body_) body_->SetAwake(true);
}
void Rigidbody2D::Sleep() {
  if (body_) body_->SetAwake(false);
}
bool Rigidbody2D::isSimulating() const { return body_ && body_->IsEnabled(); }

// Makes the previous and latest pose equal, so any fraction draws the body where it is now and a
// jump is not shown as a slide.
void Rigidbody2D::SnapInterpolation() {
  if (!body_) return;
  prevX_ = curX_ = body_->GetPosition().x;
  prevY_ = curY_ = body_->GetPosition().y;
  prevA_ = curA_ = body_->GetAngle();
}

Pose2D Rigidbody2D::InterpolatedPose(float fraction) const {
  if (!body_) return {position(), rotation()};
  // Clamped, so drawing never runs ahead of the latest step. From x = 1 to x = 3, fraction 0.25
  // gives 1.5. Angles blend plainly because they are not wrapped: 350 to 370 degrees passes
  // through 360.
  float f = Mathf::Clamp01(fraction);
  return {{Mathf::LerpUnclamped(prevX_, curX_, f), Mathf::LerpUnclamped(prevY_, curY_, f)},
          Mathf::LerpUnclamped(prevA_, curA_, f) * Mathf::Rad2Deg};
}

// --- the step ---------------------------------------------------------------------------------

void Rigidbody2D::CachePlacement() {
  Vector3 p = transform().position();
  Quaternion q = transform().rotation();
  depthZ_ = p.z;
  // An exact test: the slightest tilt about x or y makes the pose non-planar.
  planar_ = q.x == 0.0f && q.y == 0.0f;
  int depth = 0;
  const Transform* root = &transform();
  for (const Transform* t = root->parent(); t; t = t->parent()) {
    ++depth;
    root = t;
  }
  // The write order depends on depth and root, so it is marked for sorting only when one of them
  // changes.
  if ((depth != depth_ || root != root_) && world_) world_->writeOrderStale_ = true;
  depth_ = depth;
  root_ = root;
}

void Rigidbody2D::PushFromTransform(float dt) {
  CachePlacement();
  Vector3 p = transform().position();
  float a = ZAngle(transform().rotation());
  b2Vec2 bp = body_->GetPosition();
  float ba = body_->GetAngle();
  float dx = p.x - bp.x, dy = p.y - bp.y, da = WrapDelta(a, ba);
  // A move along z alone ends here, after CachePlacement has taken the new z.
  if (std::fabs(dx) <= kPoseEpsilon && std::fabs(dy) <= kPoseEpsilon && std::fabs(da) <= kPoseEpsilon) return;
  bool drive = body_->GetType() == b2_kinematicBody && body_->IsEnabled() &&
               dx * dx + dy * dy <= kMaxDriveDistance * kMaxDriveDistance && std::fabs(da) <= kMaxDriveAngle;
  if (drive) {
    // Travel there during the step so whatever it touches is pushed, not overlapped.
    if (!driven_ && !moving_) {
      // Saved only while neither flag is set; otherwise the current velocity may be one made for a
      // move, and the body's own would be lost.
      keepLinX_ = body_->GetLinearVelocity().x;
      keepLinY_ = body_->GetLinearVelocity().y;
      keepAng_ = body_->GetAngularVelocity();
    }
    driven_ = true;
    b2Vec2 c = body_->GetWorldCenter();
    // Box2D's linear velocity is that of the centre of mass, so the target is where that centre
    // ends up, not the origin. Turning 30 degrees in place with a local centre of (1, 0) and dt
    // 0.02 takes about (-6.7, 25) units per second.
    b2Vec2 target = b2Mul(b2Rot(ba + da), body_->GetLocalCenter()) + b2Vec2(p.x, p.y);
    body_->SetLinearVelocity((1.0f / dt) * (target - c));
    body_->SetAngularVelocity(da / dt);
    return;
  }
  // Too far to drive, not kinematic, or disabled: the body jumps, and its velocity stays as it
  // was.
  body_->SetTransform(b2Vec2(p.x, p.y), ba + da);
  if (body_->GetType() != b2_staticBody) body_->SetAwake(true);
  SnapInterpolation();
}

// Apart, so the turn-only moves every balancer makes each step stay a short call.
void Rigidbody2D::PrepareLinearMove(float dt, float angle, bool dynamic) {
  // Uses the angle the body will have after the step, so its origin, not its centre of mass, lands
  // on movePosition_ even when a turn goes with the move.
  b2Vec2 target = b2Mul(b2Rot(angle), body_->GetLocalCenter()) + b2conv::ToB2(movePosition_);
  b2Vec2 v = (1.0f / dt) * (target - body_->GetWorldCenter());
  if (dynamic) {
    // Box2D adds gravity and then damps before moving the body; undo both for the move.
    v *= 1.0f + dt * body_->GetLinearDamping();
    // Box2D computes (v + dt * gravity) / (1 + dt * damping), so scaling comes first and gravity
    // after. For 5 up with damping 1, gravity -9.81 and dt 0.02: 5 * 1.02 + 0.1962 = 5.2962, which
    // the step turns back into 5.
    v -= (dt * body_->GetGravityScale()) * body_->GetWorld()->GetGravity();
  }
  body_->SetLinearVelocity(v);
}

void Rigidbody2D::FinishMove() {
  if (!moving_ && !driven_) return;
  // A dynamic body keeps the velocity it moved with (and what contacts made of it), so it
  // carries on naturally when the moves stop; a kinematic one gets its own velocity back.
  if (body_->GetType() == b2_kinematicBody) {
    // Otherwise the body would carry on past its target: a platform at rest that was moved 0.5
    // units in a step of 0.02 would keep going at 25 units per second.
    body_->SetLinearVelocity(b2Vec2(keepLinX_, keepLinY_));
    body_->SetAngularVelocity(keepAng_);
  }
  moving_ = false;
}

}  // namespace engine
