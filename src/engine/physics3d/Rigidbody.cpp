/*
 * Keeps a component's mass, damping, gravity and motion settings, and passes them with forces and
 * velocities to the Bullet body owned by its collider. Every access goes through body(), which is
 * null until the collider has built its object; setters then only store the field, and forces are
 * dropped. Damping and gravity are changed on the live body through ApplySettings, while mass and
 * the kinematic switch make the collider rebuild it.
 */
#include "engine/physics3d/Rigidbody.hpp"

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>

#include "engine/physics3d/BulletConvert.hpp"
#include "engine/physics3d/Collider.hpp"
#include "engine/physics3d/Physics3DWorld.hpp"

namespace engine {

void Rigidbody::Fields(FieldVisitor& v) {
  v("mass", mass, FieldRange{1e-4f, 1e6f});
  v("drag", drag, FieldRange{0.0f, 1e3f});
  v("angularDrag", angularDrag, FieldRange{0.0f, 1e3f});
  v("useGravity", useGravity);
  v("isKinematic", isKinematic);
  v("freezeRotation", freezeRotation);
  v("interpolation", interpolation);
}

void Rigidbody::OnEnable() {
  // A body added after its collider was built turns that static collider into its shape.
  Collider* c = GetComponent<Collider>();
  // A collider not yet built needs no help here, and one already tied to this body is left alone.
  if (c && c->built() && c->body_ != this) c->Rebuild();
}

void Rigidbody::OnDestroy() {
  // Set before the rebuild, so the collider can tell during it that this body is leaving.
  removed_ = true;
  if (collider_) collider_->Rebuild();
}

// The cast is unchecked: it relies on the collider's object being a rigid body whenever collider_
// is set.
btRigidBody* Rigidbody::body() const {
  return collider_ && collider_->object_ ? static_cast<btRigidBody*>(collider_->object_.get()) : nullptr;
}

void Rigidbody::ApplySettings() {
  btRigidBody* b = body();
  if (!b) return;
  // Damping is per second here; Bullet's is a fraction lost per second, so keep it below 1.
  b->setDamping(std::min(drag / (1.0f + drag), 0.999f), std::min(angularDrag / (1.0f + angularDrag), 0.999f));
  b->setAngularFactor(freezeRotation ? btVector3(0, 0, 0) : btVector3(1, 1, 1));
  if (isKinematic) {
    // This only ever adds the kinematic flag, so going back to dynamic needs the rebuild in
    // SetIsKinematic.
    b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    b->setActivationState(DISABLE_DEACTIVATION);
  }
  if (!useGravity) b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  if (collider_ && collider_->world_) {
    b->setGravity(useGravity ? collider_->world_->btworld().getGravity() : btVector3(0, 0, 0));
  }
}

Vector3 Rigidbody::velocity() const {
  btRigidBody* b = body();
  return b ? btconv::FromBt(b->getLinearVelocity()) : Vector3::zero();
}

void Rigidbody::SetVelocity(const Vector3& v) {
  if (btRigidBody* b = body()) {
    b->setLinearVelocity(btconv::ToBt(v));
    b->activate();
  }
}

Vector3 Rigidbody::angularVelocity() const {
  btRigidBody* b = body();
  return b ? btconv::FromBt(b->getAngularVelocity()) : Vector3::zero();
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
  if (btRigidBody* b = body()) {
    b->setAngularVelocity(btconv::ToBt(w));
    b->activate();
  }
}

void Rigidbody::SetMass(float kg) {
  // Bullet treats a mass of zero as a static object, so the mass is kept above it. The rebuild
  // lets the inertia follow the new mass.
  mass = std::max(kg, 1e-4f);
  if (collider_) collider_->Rebuild();
}

void Rigidbody::SetDrag(float linear, float angular) {
  drag = std::max(0.0f, linear);
  angularDrag = std::max(0.0f, angular);
  ApplySettings();
}

void Rigidbody::SetUseGravity(bool on) {
  useGravity = on;
  if (btRigidBody* b = body()) {
    // The flag is cleared here because ApplySettings only sets it; that call then gives the body
    // the matching gravity.
    if (on)
      b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else
      b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    ApplySettings();
  }
}

void Rigidbody::SetIsKinematic(bool on) {
  if (isKinematic == on) return;
  isKinematic = on;
  if (collider_) collider_->Rebuild();
}

Vector3 Rigidbody::worldCenterOfMass() const {
  btRigidBody* b = body();
  return b ? btconv::FromBt(b->getCenterOfMassPosition()) : transform().position();
}

bool Rigidbody::IsSleeping() const {
  btRigidBody* b = body();
  return b && !b->isActive();
}

// Bullet's calls divide by the mass, so the two modes that ignore mass multiply by it first:
// acceleration 3 on mass 2 is applied as force 6 and comes out as 3 again.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  btRigidBody* b = body();
  if (!b || isKinematic) return;
  btVector3 f = btconv::ToBt(force);
  float m = std::max(mass, 1e-4f);
  switch (mode) {
    case ForceMode::Force: b->applyCentralForce(f); break;
    case ForceMode::Acceleration: b->applyCentralForce(f * m); break;
    case ForceMode::Impulse: b->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: b->applyCentralImpulse(f * m); break;
  }
  // A sleeping body is not integrated, so it is woken for the push to show.
  b->activate();
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
  btRigidBody* b = body();
  if (!b || isKinematic) return;
  btVector3 f = btconv::ToBt(force);
  // The lever arm runs from the centre of mass to the point, in world axes; a push through the
  // centre gives no turn.
  btVector3 rel = btconv::ToBt(worldPoint) - b->getCenterOfMassPosition();
  float m = std::max(mass, 1e-4f);
  switch (mode) {
    case ForceMode::Force: b->applyForce(f, rel); break;
    case ForceMode::Acceleration: b->applyForce(f * m, rel); break;
    case ForceMode::Impulse: b->applyImpulse(f, rel); break;
    case ForceMode::VelocityChange: b->applyImpulse(f * m, rel); break;
  }
  b->activate();
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  btRigidBody* b = body();
  if (!b || isKinematic) return;
  btVector3 t = btconv::ToBt(torque);
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
    b->applyTorque(t);
  else
    b->applyTorqueImpulse(t);
  b->activate();
}

}  // namespace engine
