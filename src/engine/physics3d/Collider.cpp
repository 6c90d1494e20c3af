/*
 * Turns a collider's fields and the object's world scale into a Bullet shape and collision object,
 * and registers it with the current physics world. Build makes either a rigid body, when a usable
 * Rigidbody sits on the same object, or a plain collision object; Teardown undoes it all. The
 * derived classes supply only the shape and a matching point test, which must agree on size. The
 * collider and its Rigidbody point at each other, so both links are set and cleared here.
 */
#include "engine/physics3d/Collider.hpp"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.hpp"
#include "engine/physics3d/BulletConvert.hpp"
#include "engine/physics3d/Physics3DWorld.hpp"
#include "engine/physics3d/Rigidbody.hpp"

namespace engine {

Collider::Collider() = default;
// Teardown may already have run on disable or destroy; a repeat finds null pointers and does
// nothing.
Collider::~Collider() { Teardown(); }

void Collider::Fields(FieldVisitor& v) {
  v("isTrigger", isTrigger);
  v("center", center, kCoordinateRange);
  v("friction", friction, kExtentRange);
  v("bounciness", bounciness, FieldRange{0.0f, 1.0f});
}

void Collider::OnEnable() { Build(); }
void Collider::OnDisable() { Teardown(); }
void Collider::OnDestroy() { Teardown(); }

void Collider::Rebuild() {
  // A disabled collider needs no rebuild, because OnEnable builds from the fields as they are
  // then.
  if (!isActiveAndEnabled()) return;
  Teardown();
  Build();
}

Rigidbody* Collider::attachedRigidbody() const { return body_; }

void Collider::Build() {
  Teardown();
  world_ = Physics3DWorld::Current();
  // Without a world the collider stays unbuilt, and the queries below fall back to their answers
  // for a null object.
  if (!world_) return;
  Vector3 scale = transform().lossyScale();
  // A flattened object still gets a (thin) shape: Bullet has no use for zero extents.
  auto extent = [](float v) { return std::max(std::fabs(v), 1e-4f); };
  // Kept because the point test must use the scale the shape was made with, even if the transform
  // is rescaled later.
  builtScale_ = {extent(scale.x), extent(scale.y), extent(scale.z)};
  shape_ = MakeShape(builtScale_);
  btCollisionShape* used = shape_.get();
  // Bullet centres these shapes on their own origin, so an offset needs a compound with the shape
  // as its one child.
  if (center.sqrMagnitude() > 0.0f) {
    compound_ = std::make_unique<btCompoundShape>(false, 1);
    compound_->addChildShape(btTransform(btQuaternion::getIdentity(), btconv::ToBt(Vector3::Scale(center, scale))),
                             shape_.get());
    used = compound_.get();
  }
  btTransform pose = btconv::ToBt(transform().position(), transform().rotation());
  Rigidbody* rb = GetComponent<Rigidbody>();
  // A trigger never becomes the body's shape, even next to a Rigidbody; it gets a plain object
  // instead.
  if (rb && !rb->removed_ && !isTrigger) {
    // Bullet treats mass 0 as immovable, which suits a kinematic body. The lower limit keeps a
    // dynamic body with mass 0 from turning immovable as well.
    float mass = rb->isKinematic ? 0.0f : std::max(rb->mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f) used->calculateLocalInertia(mass, inertia);
    // There is no motion state, so the starting pose is handed over in the construction info.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, used, inertia);
    info.m_startWorldTransform = pose;
    auto body = std::make_unique<btRigidBody>(info);
    body_ = rb;
    rb->collider_ = this;
    rb->hasPoses_ = false;
    object_ = std::move(body);
  } else {
    object_ = std::make_unique<btCollisionObject>();
    object_->setCollisionShape(used);
    object_->setWorldTransform(pose);
  }
  object_->setUserPointer(this);
  object_->setFriction(friction);
  object_->setRestitution(bounciness);
  if (isTrigger) object_->setCollisionFlags(object_->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (body_) body_->ApplySettings();
  // Registered last, once the shape, pose, flags and body link are complete.
  world_->AddCollider(this);
}

void Collider::Teardown() {
  // Must come first, while the object still exists for the world to let go of.
  if (world_ && object_) world_->RemoveCollider(this);
  if (body_) {
    // Another collider on the same object may have claimed the body since; its link is left alone.
    if (body_->collider_ == this) body_->collider_ = nullptr;
    body_ = nullptr;
  }
  // The object refers to the compound or shape, and the compound to the shape, so they are
  // released in that order.
  object_.reset();
  compound_.reset();
  shape_.reset();
  world_ = nullptr;
}

Vector3 Collider::ShapeCenterWorld() const {
  return transform().position() + transform().rotation() * Vector3::Scale(center, transform().lossyScale());
}

Bounds Collider::bounds() const {
  // Not built: a box of zero size at the object's position.
  if (!object_) {
    Vector3 p = transform().position();
    return {p, p};
  }
  btVector3 mn, mx;
  object_->getCollisionShape()->getAabb(object_->getWorldTransform(), mn, mx);
  return {btconv::FromBt(mn), btconv::FromBt(mx)};
}

bool Collider::ContainsPoint(const Vector3& world) const {
  if (!object_) return false;
  // Tests against the pose in the physics world, which can differ from the transform until the two
  // are synchronised.
  const btTransform& t = object_->getWorldTransform();
  Quaternion rot = btconv::FromBt(t.getRotation());
  Vector3 shapeCentre = btconv::FromBt(t.getOrigin()) + rot * Vector3::Scale(center, transform().lossyScale());
  // Undoes the rotation but not the scale, so the local point stays in world units and is compared
  // with scaled sizes.
  Vector3 local = Quaternion::Inverse(rot) * (world - shapeCentre);
  return ContainsLocal(local, builtScale_);
}

bool CapsuleContains(const Vector3& p, float radius, float height) {
  float half = std::max(0.0f, height * 0.5f - radius);
  // Finds the nearest point on the segment between the cap centres. With radius 0.5 and height 2
  // that segment runs from -0.5 to 0.5, so (0, 0.9, 0) is 0.4 away and inside. A height under two
  // radii shrinks it to a point, which gives a sphere.
  float y = std::clamp(p.y, -half, half);
  Vector3 d{p.x, p.y - y, p.z};
  return d.sqrMagnitude() <= radius * radius;
}

// ---- box ----

void BoxCollider::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v("size", size, kSizeRange);
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const Vector3& scale) const {
  // Bullet takes half extents. A box of 1 by 1 by 0.1 has a smallest half of 0.05, so its margin
  // below becomes 0.01 instead of 0.04.
  Vector3 half = Vector3::Scale(size, scale) * 0.5f;
  auto box = std::make_unique<btBoxShape>(btconv::ToBt(half));
  // A small margin keeps thin boxes solid; Bullet's default 4 cm would round small crates.
  box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
  return box;
}

bool BoxCollider::ContainsLocal(const Vector3& p, const Vector3& scale) const {
  Vector3 half = Vector3::Scale(size, scale) * 0.5f;
  return std::fabs(p.x) <= half.x && std::fabs(p.y) <= half.y && std::fabs(p.z) <= half.z;
}

// ---- sphere ----

void SphereCollider::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v("radius", radius, kSizeRange);
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const Vector3& scale) const {
  // A Bullet sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1, 2,
  // 1) becomes 1.
  return std::make_unique<btSphereShape>(radius * std::max({scale.x, scale.y, scale.z}));
}

bool SphereCollider::ContainsLocal(const Vector3& p, const Vector3& scale) const {
  float r = radius * std::max({scale.x, scale.y, scale.z});
  return p.sqrMagnitude() <= r * r;
}

// ---- capsule ----

void CapsuleCollider::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v("radius", radius, kSizeRange);
  v("height", height, kSizeRange);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const Vector3& scale) const {
  // The cross-section stays round, so the wider of x and z sets the radius, while y scales only
  // the height.
  float r = radius * std::max(scale.x, scale.z);
  float h = std::max(height * scale.y, 2.0f * r);
  return std::make_unique<btCapsuleShape>(r, h - 2.0f * r);
}

bool CapsuleCollider::ContainsLocal(const Vector3& p, const Vector3& scale) const {
  float r = radius * std::max(scale.x, scale.z);
  // Repeats the height clamp from MakeShape so that both describe the same capsule.
  return CapsuleContains(p, r, std::max(height * scale.y, 2.0f * r));
}

}  // namespace engine
