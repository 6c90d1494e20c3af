/*
 * Keeps a Bullet world in step with the engine's colliders, turns its contacts into a list of
 * solid pairs and queued trigger events, and answers ray and draw-pose queries. Colliders enter
 * and leave through AddCollider and RemoveCollider, and the index stored on each one ties it to
 * its slot in colliders_. FixedStep drives the rest: poses go in, Bullet steps, poses come out,
 * FindContacts compares this step's touches with the overlaps_ kept from earlier steps, and
 * Deliver calls the hooks. The hasChanged flag on transforms is shared by both pose passes: it
 * marks moves made from outside, so the world clears it after its own writes.
 */
#include "engine/physics3d/Physics3DWorld.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics3d/BulletConvert.hpp"
#include "engine/physics3d/CharacterController.hpp"
#include "engine/physics3d/Collider.hpp"
#include "engine/physics3d/Rigidbody.hpp"

namespace engine {

namespace {
// Set by the constructor and cleared by the destructor only while it still names that same world.
Physics3DWorld* g_current = nullptr;

// Relies on the user pointer of a Bullet object being either null or a Collider; objects without
// one come back as nullptr and callers skip them.
Collider* ColliderOf(const btCollisionObject* o) { return o ? static_cast<Collider*>(o->getUserPointer()) : nullptr; }

enum HookKind { kEnter = 0, kStay = 1, kExit = 2 };

// The loop goes by index and reads the size again on each pass, because a hook may add components
// while it runs. The enabled test comes right before each call, so a component switched off by an
// earlier hook in the same round is not called.
void CallHooks(SceneObject& obj, Collider& other, int kind) {
  const auto& comps = obj.components();
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (!c || !c->isActiveAndEnabled()) continue;
    if (kind == kEnter)
      c->OnTriggerEnter(other);
    else if (kind == kStay)
      c->OnTriggerStay(other);
    else
      c->OnTriggerExit(other);
  }
}

/// Triggers see bodies and character controllers; static solids sit in water without a word.
bool Moves(const Collider& c) { return c.attachedRigidbody() || c.isController(); }

// Collects the triggers that one object touches, each listed once. Colliders are only gathered
// here; FindContacts acts on them after the contact test has returned.
struct TriggerTouchCallback final : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* self;
  std::vector<Collider*>* out;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    Collider* c = ColliderOf(o);
    return o != self && c && c->isTrigger;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    // A positive distance is a gap: Bullet also reports points that are merely near each other.
    if (cp.getDistance() > 0) return 0;
    // Bullet may pass the pair in either order, so the other object is whichever one is not self.
    const btCollisionObject* other = a->getCollisionObject() == self ? b->getCollisionObject() : a->getCollisionObject();
    Collider* c = ColliderOf(other);
    if (c && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
    return 0;
  }
};

}  // namespace

// The Bullet world holds plain pointers to the four parts made before it. The members are declared
// in this same order, so the world is destroyed first and its parts after it.
Physics3DWorld::Physics3DWorld(Engine& engine, Physics3DSettings settings) : engine_(&engine) {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  world_->setGravity(btconv::ToBt(settings.gravity));
  engine.AddSystem(this);
  g_current = this;
}

Physics3DWorld::~Physics3DWorld() {
  for (Collider* c : colliders_) {
    if (c->object_) {
      if (auto* rb = btRigidBody::upcast(c->object_.get()))
        world_->removeRigidBody(rb);
      else
        world_->removeCollisionObject(c->object_.get());
    }
    // Colliders can outlive the world, so they must not keep a pointer to it. Index -1 is the
    // value AddCollider reads as not registered.
    c->world_ = nullptr;
    c->worldIndex_ = -1;
  }
  if (g_current == this) g_current = nullptr;
  // The engine may already be gone, or another one may be in its place, so engine_ is used only
  // when it is still the live engine.
  if (Engine::Exists() && &Engine::Get() == engine_) engine_->RemoveSystem(this);
}

Physics3DWorld* Physics3DWorld::Current() { return g_current; }

Vector3 Physics3DWorld::gravity() const { return btconv::FromBt(world_->getGravity()); }

void Physics3DWorld::SetGravity(const Vector3& g) {
  world_->setGravity(btconv::ToBt(g));
  // Bullet hands a new world gravity only to bodies that are awake. ApplySettings sets it on
  // sleeping ones too, and keeps zero for bodies with useGravity off.
  for (Collider* c : colliders_)
    if (Rigidbody* rb = c->attachedRigidbody()) rb->ApplySettings();
}

// Registers a collider whose Bullet object is already built; a second call for a registered
// collider does nothing. The stored index lets RemoveCollider find the slot without a search.
void Physics3DWorld::AddCollider(Collider* c) {
  if (c->worldIndex_ >= 0) return;
  c->worldIndex_ = static_cast<int>(colliders_.size());
  colliders_.push_back(c);
  btCollisionObject* o = c->object_.get();
  if (c->controller_) {
    controllers_.push_back(c);
    // Bullet pairs two objects only if each one's mask accepts the other's group. Controllers and
    // static colliders both accept just the default group and belong to other groups, so they form
    // no pairs with each other or among themselves.
    world_->addCollisionObject(o, btBroadphaseProxy::CharacterFilter, btBroadphaseProxy::DefaultFilter);
  } else if (auto* rb = btRigidBody::upcast(o)) {
    world_->addRigidBody(rb);
    // Comes after addRigidBody, which can itself set the world's gravity on the body.
    if (Rigidbody* body = c->attachedRigidbody()) body->ApplySettings();
  } else {
    world_->addCollisionObject(o, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::DefaultFilter);
  }
}

void Physics3DWorld::RemoveCollider(Collider* c) {
  int i = c->worldIndex_;
  if (i < 0 || i >= static_cast<int>(colliders_.size()) || colliders_[static_cast<size_t>(i)] != c) return;
  // The last collider fills the gap, so the order of the list is not kept: removing B from A, B, C
  // leaves A, C with C's index now 1. When c is itself the last one, the next line writes i back
  // into c, which is why its index is set to -1 only afterwards.
  colliders_[static_cast<size_t>(i)] = colliders_.back();
  colliders_[static_cast<size_t>(i)]->worldIndex_ = i;
  colliders_.pop_back();
  c->worldIndex_ = -1;
  controllers_.erase(std::remove(controllers_.begin(), controllers_.end(), c), controllers_.end());
  if (auto* rb = btRigidBody::upcast(c->object_.get()))
    world_->removeRigidBody(rb);
  else
    world_->removeCollisionObject(c->object_.get());
  // Its overlaps end now; the other side hears of it at once.
  std::vector<Overlap> ended;
  // The ended pairs are taken out of overlaps_ before a hook runs. A hook may disable another
  // collider and so come back into this method, which would upset a loop over the live list;
  // FindContacts also finds no pair left to end a second time.
  for (auto it = overlaps_.begin(); it != overlaps_.end();) {
    if (it->trigger == c || it->other == c) {
      ended.push_back(*it);
      it = overlaps_.erase(it);
    } else {
      ++it;
    }
  }
  for (Overlap& o : ended) {
    Collider* t = o.triggerRef.get();
    Collider* other = o.otherRef.get();
    if (!t || !other) continue;
    // Only the partner is told; the components of c's own object get no exit call from here.
    if (t != c && t->gameObject().activeInHierarchy()) CallHooks(t->gameObject(), *other, kExit);
    if (other != c && other->gameObject().activeInHierarchy()) CallHooks(other->gameObject(), *t, kExit);
  }
}

void Physics3DWorld::SyncTransformsIn(float dt) {
  for (Collider* c : colliders_) {
    Transform& t = c->transform();
    // Controllers are passed over in both loops, so their hasChanged flag is left as it was.
    if (!t.hasChanged || c->controller_) continue;
    btTransform pose = btconv::ToBt(t.position(), t.rotation());
    btCollisionObject* o = c->object_.get();
    if (auto* rb = btRigidBody::upcast(o); rb && c->attachedRigidbody()) {
      Rigidbody* body = c->attachedRigidbody();
      // The test on dt guards the divisions below. A move of 0.1 units in a step of 0.02 s is set
      // as 5 units per second.
      if (body->isKinematic && dt > 0.0f) {
        // Moved over the step, so what it meets is pushed rather than teleported through.
        btTransform old = rb->getWorldTransform();
        btVector3 lin = (pose.getOrigin() - old.getOrigin()) / dt;
        btVector3 axis;
        btScalar angle;
        btTransformUtil::calculateDiffAxisAngle(old, pose, axis, angle);
        rb->setLinearVelocity(lin);
        rb->setAngularVelocity(axis * (angle / dt));
      }
      rb->setWorldTransform(pose);
      rb->setInterpolationWorldTransform(pose);
      rb->activate(true);
      // Drops the stored poses, so drawing does not blend across the jump; WriteBack starts them
      // afresh after the step.
      body->hasPoses_ = false;
    } else {
      o->setWorldTransform(pose);
    }
    world_->updateSingleAabb(o);
  }
  // Clearing waits for a second loop because colliders on one object share its transform: clearing
  // in the first loop would hide the move from the later ones.
  for (Collider* c : colliders_)
    if (!c->controller_) c->transform().hasChanged = false;
}

// Shifts each dynamic body's pose history by one step and copies the new pose to its transform.
// The history moves on for sleeping bodies too, so the previous pose catches up with the current
// one and blending comes to rest; their transforms are left untouched.
void Physics3DWorld::WriteBack() {
  for (Collider* c : colliders_) {
    Rigidbody* body = c->attachedRigidbody();
    if (!body || body->isKinematic) continue;
    auto* rb = btRigidBody::upcast(c->object_.get());
    if (!rb) continue;
    const btTransform& w = rb->getWorldTransform();
    Vector3 p = btconv::FromBt(w.getOrigin());
    Quaternion q = btconv::FromBt(w.getRotation());
    // With no history, both poses become the present one, so the first blend stands still.
    if (!body->hasPoses_) {
      body->prevPos_ = p;
      body->prevRot_ = q;
      body->hasPoses_ = true;
    } else {
      body->prevPos_ = body->curPos_;
      body->prevRot_ = body->curRot_;
    }
    body->curPos_ = p;
    body->curRot_ = q;
    if (rb->isActive()) {
      c->transform().SetPositionAndRotation(p, q);
      // Without this, the next SyncTransformsIn would take the world's own write for an outside
      // move, and would wake the body and drop its history.
      c->transform().hasChanged = false;
    }
  }
}

// Marks a pair as touched in this step and queues at most one event for it. A new pair is stored
// as already seen, so a second manifold for the same pair does not add a stay to its enter.
void Physics3DWorld::Touch(Collider* trigger, Collider* other) {
  for (Overlap& o : overlaps_) {
    if (o.trigger == trigger && o.other == other) {
      if (!o.seen) events_.push_back({o.triggerRef, o.otherRef, kStay});
      o.seen = true;
      return;
    }
  }
  overlaps_.push_back({trigger, other, Ref<Collider>(trigger), Ref<Collider>(other), true});
  events_.push_back({Ref<Collider>(trigger), Ref<Collider>(other), kEnter});
}

// Works by mark and sweep: every overlap starts unseen, Touch marks those still present, and the
// last loop ends the rest. A pair touching in steps 1 and 2 but not in 3 gets enter, stay, then
// exit. It must follow the Bullet step, whose manifolds it reads.
void Physics3DWorld::FindContacts() {
  contacts_.clear();
  for (Overlap& o : overlaps_) o.seen = false;
  int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    int points = m->getNumContacts();
    // A manifold can exist without points while only the bounding boxes of the two objects
    // overlap.
    if (points == 0) continue;
    Collider* a = ColliderOf(m->getBody0());
    Collider* b = ColliderOf(m->getBody1());
    if (!a || !b) continue;
    bool touching = false;
    btVector3 sum(0, 0, 0);
    float impulse = 0.0f;
    for (int k = 0; k < points; ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      if (p.getDistance() > 0) continue;
      touching = true;
      sum += p.getPositionWorldOnB();
      impulse += p.getAppliedImpulse();
    }
    if (!touching) continue;
    if (a->isTrigger != b->isTrigger) {
      Collider* trigger = a->isTrigger ? a : b;
      Collider* other = a->isTrigger ? b : a;
      if (Moves(*other)) Touch(trigger, other);
      continue;
    }
    // Two triggers make neither a contact nor an overlap.
    if (a->isTrigger) continue;
    for (Collider* c : {a, b})
      if (c->isController()) static_cast<CharacterController*>(c)->bodyTouched_ = true;
    ContactPair3D pair;
    pair.a = a;
    pair.b = b;
    pair.point = btconv::FromBt(sum / static_cast<btScalar>(points));
    pair.normal = btconv::FromBt(m->getContactPoint(0).m_normalWorldOnB);
    pair.impulse = impulse;
    contacts_.push_back(pair);
  }
  // Controllers are kinematic: Bullet pairs them with bodies only, so their triggers are tested here.
  for (size_t i = 0; i < controllers_.size(); ++i) {
    Collider* c = controllers_[i];
    std::vector<Collider*>& touched = touched_;
    touched.clear();
    TriggerTouchCallback cb;
    cb.self = c->object_.get();
    cb.out = &touched;
    cb.m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
    cb.m_collisionFilterMask = btBroadphaseProxy::AllFilter;
    world_->contactTest(c->object_.get(), cb);
    for (Collider* t : touched) Touch(t, c);
  }
  for (auto it = overlaps_.begin(); it != overlaps_.end();) {
    if (!it->seen) {
      events_.push_back({it->triggerRef, it->otherRef, kExit});
      it = overlaps_.erase(it);
    } else {
      ++it;
    }
  }
}

void Physics3DWorld::Deliver() {
  // Hooks may add events (a collider disabled in a hook ends its overlaps at once).
  delivering_.clear();
  delivering_.swap(events_);
  for (const Event& e : delivering_) {
    Collider* t = e.trigger.get();
    Collider* o = e.other.get();
    if (!t || !o) continue;
    CallHooks(t->gameObject(), *o, e.kind);
    // The first round of hooks may have destroyed either collider, so both references are read
    // again before the other side is called.
    t = e.trigger.get();
    o = e.other.get();
    if (t && o) CallHooks(o->gameObject(), *t, e.kind);
  }
}

// Hooks run last, so they see the transforms and the contact list of the finished step.
void Physics3DWorld::FixedStep(float dt) {
  SyncTransformsIn(dt);
  // With zero substeps allowed, Bullet advances once by exactly dt and keeps no leftover time of
  // its own.
  world_->stepSimulation(dt, 0, dt);
  ++stepCount_;
  WriteBack();
  FindContacts();
  Deliver();
}

// Drops events still waiting, but leaves overlaps_ alone; those pairs end through RemoveCollider
// or the next FindContacts.
void Physics3DWorld::OnSceneUnloading(Scene&) { events_.clear(); }

// Climbs from t to the nearest object with a Rigidbody, and that body alone decides. A child keeps
// its present offset from the body, carried over to the blended pose: if the body went from x = 0
// to x = 1 and the child is at x = 3, the offset is 2, and at fraction 0.5 the child is drawn at
// 2.5.
Pose Physics3DWorld::DrawPoseOf(const Transform& t, float fraction) const {
  Pose plain{t.position(), t.rotation()};
  for (const Transform* a = &t; a; a = a->parent()) {
    Rigidbody* rb = a->gameObject().GetComponent<Rigidbody>();
    if (!rb) continue;
    if (!rb->interpolation || !rb->hasPoses_ || !rb->body() || rb->isKinematic) return plain;
    // A body moved since the step is drawn where its transform says.
    if ((a->position() - rb->curPos_).sqrMagnitude() > 1e-8f) return plain;
    float f = std::clamp(fraction, 0.0f, 1.0f);
    Vector3 bp = Vector3::LerpUnclamped(rb->prevPos_, rb->curPos_, f);
    Quaternion bq = Quaternion::Slerp(rb->prevRot_, rb->curRot_, f);
    if (a == &t) return {bp, bq};
    Quaternion inv = Quaternion::Inverse(rb->curRot_);
    Vector3 rel = inv * (t.position() - rb->curPos_);
    return {bp + bq * rel, bq * (inv * t.rotation())};
  }
  return plain;
}

bool Physics3DWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                             std::uint32_t mask) const {
  Vector3 dir = direction.normalized();
  if (dir.sqrMagnitude() == 0.0f) return false;
  // Unlimited rays stop at the edge of any world the game builds.
  float len = (maxDistance <= 0.0f || !std::isfinite(maxDistance)) ? 1e5f : std::min(maxDistance, 1e5f);
  btVector3 from = btconv::ToBt(origin);
  btVector3 to = btconv::ToBt(origin + dir * len);
  // All hits are collected, since the closest may be dropped below for its layer, for being
  // disabled or for holding the origin, and the next one must then be found.
  btCollisionWorld::AllHitsRayResultCallback cb(from, to);
  cb.m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
  cb.m_collisionFilterMask = btBroadphaseProxy::AllFilter;
  world_->rayTest(from, to, cb);
  int best = -1;
  float bestFraction = std::numeric_limits<float>::max();
  for (int i = 0; i < cb.m_collisionObjects.size(); ++i) {
    Collider* c = ColliderOf(cb.m_collisionObjects[i]);
    if (!c || !c->isActiveAndEnabled()) continue;
    int layer = c->gameObject().layer;
    // The range test comes before the shift, because shifting a 32-bit mask by a negative amount
    // or by more than 31 is undefined.
    if (layer < 0 || layer > 31 || !((mask >> layer) & 1u)) continue;
    if (c->ContainsPoint(origin)) continue;
    if (cb.m_hitFractions[i] < bestFraction) {
      bestFraction = cb.m_hitFractions[i];
      best = i;
    }
  }
  if (best < 0) return false;
  Collider* c = ColliderOf(cb.m_collisionObjects[best]);
  hit.point = btconv::FromBt(cb.m_hitPointWorld[best]);
  hit.normal = btconv::FromBt(cb.m_hitNormalWorld[best]).normalized();
  // Fractions run along the ray's length, so 0.25 on a ray of 40 units is a distance of 10. The
  // hit is written only on success; a miss leaves the caller's value unchanged.
  hit.distance = bestFraction * len;
  hit.collider = c;
  hit.rigidbody = c->attachedRigidbody();
  return true;
}

}  // namespace engine
