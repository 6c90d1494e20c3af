/*
 * Moves an upright capsule by sweeping its shape through the Bullet world instead of simulating
 * it. Move works on the capsule's centre: it first pushes it out of overlaps if needed, then Slide
 * takes it up, across and down, and PlaceAt writes the result to the transform and the collision
 * object. The sweep helpers change only the centre they are given, so Move can drop one attempt
 * and slide again from the same start.
 */
#include "engine/physics3d/CharacterController.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics3d/BulletConvert.hpp"
#include "engine/physics3d/Physics3DWorld.hpp"
#include "engine/physics3d/Rigidbody.hpp"

namespace engine {

namespace {

Collider* ColliderOf(const btCollisionObject* o) { return o ? static_cast<Collider*>(o->getUserPointer()) : nullptr; }

// Objects without a Collider behind them, triggers and disabled colliders never block the capsule.
bool Solid(const btCollisionObject* o, const btCollisionObject* self) {
  if (o == self) return false;
  Collider* c = ColliderOf(o);
  return c && !c->isTrigger && c->isActiveAndEnabled();
}

/// The nearest solid face the capsule would meet, ignoring faces it moves away from (which it
/// only touches because it already rests against them).
struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
  // Normalising needs distinct end points; Cast returns before this for a negligible distance.
  SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* me)
      : ClosestConvexResultCallback(from, to), self(me), dir((to - from).normalized()) {}
  const btCollisionObject* self;
  btVector3 dir;
  // Replaces Bullet's group and mask test, so Solid alone decides what can block.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Solid(static_cast<const btCollisionObject*>(proxy->m_clientObject), self);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Skipping the base call leaves the closest fraction untouched, so a farther face that does
    // block can still be found.
    if (n.dot(dir) > -1e-3f) return 1;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
};

// Remembers only the deepest overlap of one contact test. Distances are negative inside a solid,
// so `deepest` stays 0 when nothing overlaps.
struct PenetrationCallback final : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* self;
  btVector3 push{0, 0, 0};
  float deepest = 0.0f;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Solid(static_cast<const btCollisionObject*>(proxy->m_clientObject), self);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    float d = cp.getDistance();
    if (d >= 0.0f || d >= deepest) return 0;
    // The normal points from B to A; the capsule leaves along it when it is A.
    btVector3 n = a->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    deepest = d;
    // A distance of -0.02 gives a push of 0.02 along n, just enough to end this contact.
    push = n * -d;
    return 0;
  }
};

}  // namespace

void CharacterController::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v("radius", radius, kSizeRange);
  v("height", height, kSizeRange);
  v("stepOffset", stepOffset, kExtentRange);
  v("slopeLimit", slopeLimit, FieldRange{0.0f, 90.0f});
  v("skinWidth", skinWidth, FieldRange{0.001f, 1.0f});
  v("pushPower", pushPower, kExtentRange);
}

std::unique_ptr<btCollisionShape> CharacterController::MakeShape(const Vector3& scale) const {
  float r = radius * std::max(scale.x, scale.z);
  // A height below two radii is raised to them, which leaves a sphere. Bullet wants the length
  // between the cap centres: radius 0.5 and height 2 at scale 1 give 2 - 1 = 1.
  float h = std::max(height * scale.y, 2.0f * r);
  return std::make_unique<btCapsuleShape>(r, h - 2.0f * r);
}

bool CharacterController::ContainsLocal(const Vector3& p, const Vector3& scale) const {
  // Must use the same scaling and clamping as MakeShape, or the point test would disagree with the
  // collision shape.
  float r = radius * std::max(scale.x, scale.z);
  return CapsuleContains(p, r, std::max(height * scale.y, 2.0f * r));
}

void CharacterController::Build() {
  // Set before the base Build, which registers the collider with the world, so the world already
  // sees a controller.
  controller_ = true;
  // Makes the next Move check for overlaps, since the new shape may start inside something.
  placedValid_ = false;
  Collider::Build();
  if (!object_) return;
  object_->setCollisionFlags(object_->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  // Keeps Bullet from putting the object to sleep while it stands still.
  object_->setActivationState(DISABLE_DEACTIVATION);
}

CharacterController::Sweep CharacterController::Cast(const Vector3& from, const Vector3& to) const {
  Sweep s;
  // The limit is on the squared length, so moves shorter than 1e-6 count as no hit.
  if (!world_ || !shape_ || (to - from).sqrMagnitude() < 1e-12f) return s;
  btVector3 a = btconv::ToBt(from), b = btconv::ToBt(to);
  SweepCallback cb(a, b, object_.get());
  cb.m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
  cb.m_collisionFilterMask = btBroadphaseProxy::AllFilter;
  // Identity rotations keep the swept capsule upright however the object is turned.
  btTransform ta(btQuaternion::getIdentity(), a), tb(btQuaternion::getIdentity(), b);
  // Sweeps the bare capsule, not the compound: the test needs a convex shape, and the end points
  // already include the `center` offset.
  world_->btworld().convexSweepTest(static_cast<btConvexShape*>(shape_.get()), ta, tb, cb, 0.0f);
  if (!cb.hasHit()) return s;
  s.hit = true;
  s.fraction = cb.m_closestHitFraction;
  s.normal = btconv::FromBt(cb.m_hitNormalWorld).normalized();
  s.point = btconv::FromBt(cb.m_hitPointWorld);
  s.object = cb.m_hitCollisionObject;
  return s;
}

CharacterController::Sweep CharacterController::SweepBy(Vector3& centre, const Vector3& delta) const {
  Sweep s = Cast(centre, centre + delta);
  if (!s.hit) {
    centre += delta;
    return s;
  }
  float len = delta.magnitude();
  // A move of 1 that hits at fraction 0.5 with a skin of 0.05 travels 0.45. A hit nearer than the
  // skin gives 0, never a step backwards.
  float travel = std::max(0.0f, len * s.fraction - skinWidth);
  centre += delta * (travel / len);
  // From here the fraction means the distance really travelled, not where the hit was.
  s.fraction = travel / len;
  return s;
}

void CharacterController::Depenetrate(Vector3& centre) const {
  if (!world_ || !object_) return;
  // The collision object sits at the transform; its shape is offset by `center`.
  const Transform& t = transform();
  Vector3 offset = t.rotation() * Vector3::Scale(center, transform().lossyScale());
  // Each round resolves only the deepest contact, and that push may lead into another solid; the
  // limit stops endless bouncing in a tight gap.
  for (int i = 0; i < 4; ++i) {
    // The contact test uses the object's own pose, so it has to follow the trial centre. PlaceAt
    // sets the final pose later.
    object_->setWorldTransform(btconv::ToBt(centre - offset, t.rotation()));
    PenetrationCallback cb;
    cb.self = object_.get();
    cb.m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
    cb.m_collisionFilterMask = btBroadphaseProxy::AllFilter;
    world_->btworld().contactTest(object_.get(), cb);
    if (cb.deepest >= 0.0f) return;
    centre += btconv::FromBt(cb.push);
  }
}

void CharacterController::Push(const Sweep& hit, const Vector3& motion) const {
  Collider* c = ColliderOf(hit.object);
  Rigidbody* rb = c ? c->attachedRigidbody() : nullptr;
  if (!rb || rb->isKinematic || pushPower <= 0.0f) return;
  Vector3 dir{motion.x, 0.0f, motion.z};
  dir = dir.normalized();
  // Purely vertical motion has no walking direction to push along.
  if (dir.sqrMagnitude() == 0.0f) return;
  // Bring the body up to the push speed along the walk; a harder push does nothing more.
  float deficit = pushPower - Vector3::Dot(rb->velocity(), dir);
  // Each call closes a quarter of the gap: with pushPower 2, a body of mass 4 already moving at 1
  // gets an impulse of 1, which adds 0.25 to its speed.
  if (deficit > 0.0f) rb->AddForceAtPosition(dir * (deficit * rb->mass * 0.25f), hit.point, ForceMode::Impulse);
}

void CharacterController::PlaceAt(const Vector3& centre) {
  Transform& t = transform();
  // The reverse of ShapeCenterWorld: takes the `center` offset off again to find the transform's
  // position.
  Vector3 offset = t.rotation() * Vector3::Scale(center, transform().lossyScale());
  t.SetPosition(centre - offset);
  if (object_ && world_) {
    object_->setWorldTransform(btconv::ToBt(t.position(), t.rotation()));
    // Refreshes the broadphase box at once, so queries made before the next step find the capsule
    // in its new place.
    world_->btworld().updateSingleAabb(object_.get());
  }
}

unsigned CharacterController::Slide(Vector3& centre, const Vector3& motion, float climb, Vector3& ground, bool& landed) const {
  unsigned flags = CollisionNone;
  landed = false;
  // A face is walkable when the y of its normal reaches this cosine, about 0.707 for 45 degrees.
  float cosLimit = std::cos(slopeLimit * Mathf::Deg2Rad);
  Vector3 horizontal{motion.x, 0.0f, motion.z};
  bool walking = horizontal.sqrMagnitude() > 1e-12f;

  // Up: the climb of a step, and any upward motion.
  float rise = (walking ? climb : 0.0f) + std::max(motion.y, 0.0f);
  float risen = 0.0f;
  if (rise > 0.0f) {
    float before = centre.y;
    Sweep s = SweepBy(centre, {0.0f, rise, 0.0f});
    // A ceiling can cut the rise short, so the height really gained is measured.
    risen = centre.y - before;
    // Bumping the ceiling only because of the climb is not reported.
    if (s.hit && motion.y > 0.0f) flags |= CollisionAbove;
  }
  // The part of the rise to take back below. With climb 0.3 and upward motion 0.1, a ceiling that
  // allows 0.35 leaves 0.3 to undo and a net rise of 0.05.
  float stepRise = std::min(risen, walking ? climb : 0.0f);

  // Across: slide along what blocks the way.
  Vector3 rest = horizontal;
  for (int i = 0; i < 4 && rest.sqrMagnitude() > 1e-12f; ++i) {
    Vector3 before = centre;
    Sweep s = SweepBy(centre, rest);
    if (!s.hit) break;
    Vector3 n = s.normal;
    if (n.y < cosLimit) {
      flags |= CollisionSides;
      Push(s, rest);
      n.y = 0.0f;  // a wall slides the capsule sideways, never up it
      n = n.normalized();
    }
    // Only the motion not yet travelled is redirected. With (0.6, 0, 0.6) left at a wall facing
    // (-1, 0, 0), (0, 0, 0.6) goes on along the wall.
    Vector3 left = rest - (centre - before);
    rest = left - n * Vector3::Dot(left, n);
    rest.y = 0.0f;
  }

  // Down: back by the climb and the downward motion, probing for ground just below. A rising
  // capsule only undoes its climb.
  float want = stepRise + std::max(-motion.y, 0.0f);
  if (motion.y > 0.0f) {
    if (want > 0.0f) SweepBy(centre, {0.0f, -want, 0.0f});
  } else {
    // Looks past the wanted drop so that a capsule resting a skin width above the ground still
    // finds it.
    float probe = want + 2.0f * skinWidth;
    Sweep down = Cast(centre, centre + Vector3{0.0f, -probe, 0.0f});
    // With want 0 and skin 0.05, ground 0.05 below lands without moving, ground 0.03 below lifts
    // the capsule by 0.02, and ground 0.08 below is out of reach.
    if (down.hit && down.fraction * probe - skinWidth <= want) {
      centre.y -= down.fraction * probe - skinWidth;
      // A slope that is too steep stops the fall but does not make the capsule grounded.
      flags |= down.normal.y >= cosLimit ? CollisionBelow : CollisionSides;
      landed = true;
      ground = down.point;
    } else {
      centre.y -= want;
    }
  }

  return flags;
}

CollisionFlags CharacterController::Move(const Vector3& motion) {
  Transform& t = transform();
  Vector3 start = t.position();
  // Without a built collider the transform simply moves, with no collision.
  if (!object_ || !world_ || !isActiveAndEnabled()) {
    t.SetPosition(start + motion);
    flags_ = CollisionNone;
    return flags_;
  }
  Vector3 centre = ShapeCenterWorld();
  // Overlap tests are skipped while the capsule is still where the last Move left it and no body
  // touched it.
  if (bodyTouched_ || !placedValid_ || (start - placed_).sqrMagnitude() > 1e-10f) Depenetrate(centre);
  bodyTouched_ = false;
  Vector3 from = centre;
  // Uses the size the shape was built with: a centre at y 1 and height 2 put the feet at 0.
  float feet = from.y - 0.5f * std::max(height * builtScale_.y, 2.0f * radius * std::max(builtScale_.x, builtScale_.z));
  Vector3 ground;
  bool landed = false;
  unsigned flags = Slide(centre, motion, stepOffset, ground, landed);
  // Landing on something higher than a step (the rim of a ledge caught by the rounded bottom)
  // is no step: the move is made again without climbing.
  if (landed && centre.y > from.y + 1e-4f && ground.y > feet + stepOffset + skinWidth) {
    centre = from;
    flags = Slide(centre, motion, 0.0f, ground, landed);
  }

  PlaceAt(centre);
  // Read back after PlaceAt, so the next Move compares against the position the transform really
  // holds.
  placed_ = t.position();
  placedValid_ = true;
  flags_ = static_cast<CollisionFlags>(flags);
  float dt = Time::deltaTime();
  // Measured from the position before any push out of overlaps, so that correction counts too. A
  // zero frame time gives zero velocity.
  velocity_ = dt > 0.0f ? (t.position() - start) / dt : Vector3::zero();
  return flags_;
}

}  // namespace engine
