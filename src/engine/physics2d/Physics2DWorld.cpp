#include "engine/physics2d/Physics2DWorld.hpp"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/core/Cpp20.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics2d/Box2DConvert.hpp"
#include "engine/physics2d/Box2DRoom.hpp"
#include "engine/physics2d/Collider2D.hpp"
#include "engine/physics2d/ContactBook.hpp"
#include "engine/physics2d/HingeJoint2D.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"

namespace engine {

namespace {
Physics2DWorld* g_current = nullptr;

// Room kept per collider: touching collider pairs (most touch a few others at once), Box2D
// contacts (fixture pairs whose boxes overlap) and broad-phase candidates of one step.
constexpr size_t kPairsPerCollider = 2;
constexpr size_t kContactsPerCollider = 4;
constexpr size_t kCandidatesPerCollider = 8;
constexpr size_t kFixturesPerCollider = 2;  // capsules and rounded boxes are made of several
constexpr size_t kMinColliderRoom = 64;

// Grows geometrically, so many small expectations do not each move the list.
template <class V>
void GrowTo(V& list, size_t n) {
  if (n > list.capacity()) list.reserve(std::max(n, 2 * list.capacity()));
}

Pose ProvideDrawPose(const Transform& t, float fraction) {
  if (g_current) return g_current->DrawPoseOf(t, fraction);
  return {t.position(), t.rotation()};
}

}  // namespace

template <class T>
void Physics2DWorld::AddIndexed(std::vector<T*>& list, T* item) {
  if (item->worldIndex_ >= 0) return;
  item->worldIndex_ = static_cast<int>(list.size());
  list.push_back(item);
}

template <class T>
void Physics2DWorld::RemoveIndexed(std::vector<T*>& list, T* item) {
  int i = item->worldIndex_;
  if (i < 0 || i >= static_cast<int>(list.size()) || list[static_cast<size_t>(i)] != item) return;
  list[static_cast<size_t>(i)] = list.back();
  list[static_cast<size_t>(i)]->worldIndex_ = i;
  list.pop_back();
  item->worldIndex_ = -1;
}

/// Box2D removes a body's joints with it; the hinge then waits to be made again.
class WorldDestructionListener final : public b2DestructionListener {
 public:
  void SayGoodbye(b2Joint* joint) override {
    if (auto* h = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer)) h->OnJointLost();
  }
  // Colliders always take their fixtures off before a body goes.
  void SayGoodbye(b2Fixture*) override {}
};

Physics2DWorld::Physics2DWorld(Engine& engine, Physics2DSettings settings) : engine_(&engine), settings_(settings) {
  world_ = std::make_unique<b2World>(b2conv::ToB2(settings_.gravity));
  world_->SetAllowSleeping(settings_.allowSleep);
  contacts_ = std::make_unique<ContactBook>(*this);
  castScratch_.reserve(64);
  MakeColliderRoom();
  destruction_ = std::make_unique<WorldDestructionListener>();
  world_->SetContactFilter(contacts_.get());
  world_->SetContactListener(contacts_.get());
  world_->SetDestructionListener(destruction_.get());
  b2BodyDef def;
  def.type = b2_staticBody;
  ground_ = world_->CreateBody(&def);
  g_current = this;
  detail::g_drawPoseProvider = &ProvideDrawPose;
  engine.AddSystem(this);
}

Physics2DWorld::~Physics2DWorld() {
  // Components outliving the world forget their Box2D objects, which go with the b2World.
  for (Rigidbody2D* rb : std::vector<Rigidbody2D*>(bodies_)) rb->ForgetWorld();
  for (const WatchedCollider& w : std::vector<WatchedCollider>(colliders_)) w.collider->ForgetWorld();
  for (HingeJoint2D* j : std::vector<HingeJoint2D*>(joints_)) j->ForgetWorld();
  bodies_.clear();
  colliders_.clear();
  joints_.clear();
  breakable_.clear();
  world_->SetDestructionListener(nullptr);
  world_->SetContactListener(nullptr);
  world_->SetContactFilter(nullptr);
  world_.reset();
  if (Engine::Exists() && &Engine::Get() == engine_) engine_->RemoveSystem(this);
  if (g_current == this) {
    g_current = nullptr;
    detail::g_drawPoseProvider = nullptr;
  }
}

Physics2DWorld* Physics2DWorld::Current() { return g_current; }

Vector2 Physics2DWorld::gravity() const { return b2conv::FromB2(world_->GetGravity()); }

void Physics2DWorld::SetGravity(Vector2 g) {
  if (!b2conv::Finite(g)) return;
  world_->SetGravity(b2conv::ToB2(g));
  for (Rigidbody2D* rb : bodies_)
    if (rb->body_) rb->body_->SetAwake(true);
}

void Physics2DWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!layers_.SetIgnored(a, b, ignore)) return;
  // Existing contacts on these layers are judged again by the next step.
  for (const WatchedCollider& w : colliders_)
    if (Collider2D* c = w.collider; c->layer_ == a || c->layer_ == b)
      for (b2Fixture* f : c->fixtures_) f->Refilter();
}

size_t Physics2DWorld::touchingPairs() const { return contacts_->touchingPairs(); }

void Physics2DWorld::ExpectBodies(size_t count, bool interpolating) {
  expectedBodies_ += count;
  GrowTo(bodies_, bodies_.size() + expectedBodies_);
  GrowTo(writeOrder_, bodies_.capacity());
  if (!interpolating) return;
  GrowTo(spareInterpolating_, spareInterpolating_.size() + interpolating_.size() + count);
  for (size_t i = 0; i < count; ++i) {
    auto it = interpolating_.try_emplace(nullptr).first;  // no transform sits at nullptr
    spareInterpolating_.push_back(interpolating_.extract(it));
  }
  interpolating_.reserve(interpolating_.size() + spareInterpolating_.size());
}

void Physics2DWorld::ExpectColliders(size_t count) {
  expectedColliders_ += count;
  GrowTo(colliders_, colliders_.size() + expectedColliders_);
  MakeColliderRoom();
}

void Physics2DWorld::ForgetExpectedColliders(size_t count) {
  expectedColliders_ -= std::min(count, expectedColliders_);
}

void Physics2DWorld::MakeColliderRoom() {
  const size_t colliders = std::max({colliders_.size() + expectedColliders_, colliders_.capacity(), kMinColliderRoom});
  contacts_->Reserve(kPairsPerCollider * colliders);
  if (colliders <= box2dRoomFor_) return;
  // Geometric, as the room is made again only when the colliders outgrow it.
  box2dRoomFor_ = std::max(colliders, 2 * box2dRoomFor_);
  b2room::ReserveContacts(*world_, static_cast<int>(kContactsPerCollider * box2dRoomFor_));
  b2room::ReservePairs(*world_, static_cast<int>(kCandidatesPerCollider * box2dRoomFor_));
  b2room::ReserveFixtures(*world_, static_cast<int>(kFixturesPerCollider * box2dRoomFor_));
  b2room::ReserveProxies(*world_, static_cast<int>(kFixturesPerCollider * box2dRoomFor_));
}

void Physics2DWorld::AddBody(Rigidbody2D* rb) {
  AddIndexed(bodies_, rb);
  GrowTo(writeOrder_, bodies_.capacity());
  writeOrderStale_ = true;
}
void Physics2DWorld::RemoveBody(Rigidbody2D* rb) {
  RemoveIndexed(bodies_, rb);
  writeOrderStale_ = true;
}
void Physics2DWorld::AddCollider(Collider2D* c) {
  if (c->worldIndex_ >= 0) return;
  c->worldIndex_ = static_cast<int>(colliders_.size());
  colliders_.push_back({c, &c->gameObject(), c->layer_});
  MakeColliderRoom();
}
void Physics2DWorld::RemoveCollider(Collider2D* c) {
  int i = c->worldIndex_;
  if (i < 0 || i >= static_cast<int>(colliders_.size()) || colliders_[static_cast<size_t>(i)].collider != c) return;
  colliders_[static_cast<size_t>(i)] = colliders_.back();
  colliders_[static_cast<size_t>(i)].collider->worldIndex_ = i;
  colliders_.pop_back();
  c->worldIndex_ = -1;
}
void Physics2DWorld::NoteColliderLayer(const Collider2D& c) {
  const int i = c.worldIndex_;
  if (i >= 0 && i < static_cast<int>(colliders_.size()) && colliders_[static_cast<size_t>(i)].collider == &c)
    colliders_[static_cast<size_t>(i)].layer = c.layer_;
}
void Physics2DWorld::AddJoint(HingeJoint2D* j) {
  AddIndexed(joints_, j);
  jointsWaiting_ = true;
  UpdateBreakable(j);
}
void Physics2DWorld::RemoveJoint(HingeJoint2D* j) {
  RemoveIndexed(joints_, j);
  breakable_.erase(std::remove(breakable_.begin(), breakable_.end(), j), breakable_.end());
}

void Physics2DWorld::UpdateBreakable(HingeJoint2D* j) {
  const bool listed = std::find(breakable_.begin(), breakable_.end(), j) != breakable_.end();
  const bool breaks = j->worldIndex_ >= 0 && j->breakForce_ < FLT_MAX;
  if (breaks && !listed) {
    breakable_.push_back(j);
    GrowTo(brokenJoints_, breakable_.size());
  }
  else if (!breaks && listed) breakable_.erase(std::remove(breakable_.begin(), breakable_.end(), j), breakable_.end());
}

void Physics2DWorld::SetInterpolating(Rigidbody2D* rb, bool on) {
  const Transform* t = &rb->transform();
  if (on) {
    if (auto it = interpolating_.find(t); it != interpolating_.end()) {
      it->second = rb;
    } else if (!spareInterpolating_.empty()) {
      auto node = std::move(spareInterpolating_.back());
      spareInterpolating_.pop_back();
      node.key() = t;
      node.mapped() = rb;
      interpolating_.insert(std::move(node));
    } else {
      interpolating_.emplace(t, rb);
      GrowTo(spareInterpolating_, interpolating_.size());  // room for the node when it leaves
    }
  } else if (auto it = interpolating_.find(t); it != interpolating_.end() && it->second == rb) {
    spareInterpolating_.push_back(interpolating_.extract(it));
  }
}

void Physics2DWorld::RetryPendingJoints() {
  if (!jointsWaiting_) return;
  jointsWaiting_ = false;
  bool waiting = false;
  for (size_t i = 0; i < joints_.size(); ++i) {
    if (!joints_[i]->joint_) joints_[i]->TryCreate();
    waiting = waiting || !joints_[i]->joint_;
  }
  if (waiting) jointsWaiting_ = true;
}

void Physics2DWorld::DeliverScriptExits() {
  if (!inStep_) contacts_->DeliverNow();
}

void Physics2DWorld::OnSceneUnloading(Scene& scene) { contacts_->SetUnloadingScene(&scene); }
void Physics2DWorld::EndFrame() { contacts_->SetUnloadingScene(nullptr); }

// --- the step ---------------------------------------------------------------------------------

void Physics2DWorld::FixedStep(float dt) {
  contacts_->SetUnloadingScene(nullptr);
  if (!(dt > 0.0f) || !std::isfinite(dt)) return;
  lastDt_ = dt;
  RetryPendingJoints();
  SyncTransformsIn(dt);

  inStep_ = true;
  world_->Step(dt, settings_.velocityIterations, settings_.positionIterations);
  inStep_ = false;
  ++stepCount_;

  // Disabling a hinge takes it out of joints_, hence the second pass.
  brokenJoints_.clear();
  lastInvDt_ = 1.0f / dt;
  for (HingeJoint2D* j : breakable_)
    if (j->ShouldBreak(lastInvDt_)) brokenJoints_.push_back(j);
  for (HingeJoint2D* j : brokenJoints_) {
    j->broken_ = true;
    j->SetEnabled(false);
  }
  WriteBack();
  contacts_->DeliverStep(stepCount_);
}

void Physics2DWorld::SyncTransformsIn(float dt) {
  if (FetchAhead()) SyncTransformsIn<true>(dt);
  else SyncTransformsIn<false>(dt);
}

// The passes come in two builds: a small world's loops carry no fetching at all, a big one's
// test one bound a body.
template <bool fetch>
void Physics2DWorld::SyncTransformsIn(float dt) {
  // Both passes chase pointers through scattered objects: fetch a few ahead, as the write-back
  // does, once the world is too big for the core's nearest cache.
  const size_t nc = colliders_.size();
  const size_t fetchC4 = nc > 4 ? nc - 4 : 0;  // indices below it fetch ahead
  for (size_t i = 0; i < nc; ++i) {
    WatchedCollider& w = colliders_[i];
    if (fetch && i < fetchC4) {
      SceneObject& next = *colliders_[i + 4].object;
      __builtin_prefetch(&next.layer);
      __builtin_prefetch(&next.transform().hasChanged);
    }
    SceneObject& o = *w.object;
    if (o.layer != w.layer) w.collider->CheckLayer();
    Transform& t = o.transform();
    if (!t.hasChanged) continue;
    Collider2D* c = w.collider;
    c->SyncFromTransform();
    // A body on the same object still has to see the flag; the body pass clears it.
    if (!c->attached_ || &c->attached_->gameObject() != &o) t.hasChanged = false;
  }
  // Each body's push and move touch that body alone, so one pass does both.
  const size_t nb = bodies_.size();
  const size_t fetchB8 = nb > 8 ? nb - 8 : 0, fetchB4 = nb > 4 ? nb - 4 : 0;
  for (size_t i = 0; i < nb; ++i) {
    Rigidbody2D* rb = bodies_[i];
    if (fetch) {
      if (i < fetchB8) __builtin_prefetch(bodies_[i + 8]);
      if (i < fetchB4) {
        __builtin_prefetch(&bodies_[i + 4]->transform().hasChanged);
        __builtin_prefetch(bodies_[i + 4]->body_);
      }
    }
    Transform& t = rb->transform();
    if (t.hasChanged) {
      if (rb->body_) rb->PushFromTransform(dt);
      t.hasChanged = false;
    }
    if (rb->moves_ && rb->body_ && rb->body_->IsEnabled()) rb->PrepareMove(dt);
  }
}

void Physics2DWorld::SortWriteOrder() {
  // Parents first: writing a parent moves its children, whose own write then lands exactly.
  // Bodies of different trees, or at one depth of a tree, are never above one another, so their
  // order among themselves is free; a tree's bodies go together, while its transforms are warm.
  writeOrder_ = bodies_;
  std::sort(writeOrder_.begin(), writeOrder_.end(), [](const Rigidbody2D* a, const Rigidbody2D* b) {
    if (a->root_ != b->root_) return std::less<const Transform*>()(a->root_, b->root_);
    if (a->depth_ != b->depth_) return a->depth_ < b->depth_;
    return a->worldIndex_ < b->worldIndex_;
  });
  writeOrderStale_ = false;
}

namespace {
// The write-back's tests compare bits: the same answers as the float compares, fewer branches.
constexpr uint32_t kOneBits = 0x3f800000u;
inline uint32_t Bits(float v) { return std::bit_cast<uint32_t>(v); }
inline bool BothZero(float a, float b) { return ((Bits(a) | Bits(b)) & 0x7fffffffu) == 0; }
inline bool IsUnit(const Vector3& s) { return Bits(s.x) == kOneBits && Bits(s.y) == kOneBits && Bits(s.z) == kOneBits; }

// Quaternion::Normalize of (0, 0, z, w), to the bit, without the two divisions of zeros.
inline Quaternion NormalizedAboutZ(float z, float w) {
  // sqrtf rounds to exactly 1 for 1 and the float just above only; they skip the square root.
  float m2 = z * z + w * w;
  if (Bits(m2) - kOneBits <= 1u) return {0.0f, 0.0f, z, w};
  float m = std::sqrt(m2);
  if (m == 1.0f) return {0.0f, 0.0f, z, w};
  if (m < Mathf::Epsilon * 8.0f) return Quaternion::identity();
  return {0.0f, 0.0f, z / m, w / m};
}
}  // namespace

void Physics2DWorld::WritePose(Transform& t, const Vector3& pos, const Quaternion& q) {
  if (t.parent()) t.SetPositionAndRotation(pos, q);
  else t.SetLocalPositionAndRotation(pos, q);
  t.hasChanged = false;
}

// Inline: the write-back's common case keeps its values in registers.
[[gnu::always_inline]] inline void Physics2DWorld::WritePlanarPose(Transform& t, const Vector3& pos, float qz, float qw) {
  Transform* parent = t.parent_;
  Vector3 local = pos;
  Quaternion lq;
  Quaternion pr;
  Vector3 pp, ps;
  if (!parent) {
    lq = NormalizedAboutZ(qz, qw);
  } else {
    parent->Refresh();  // once for all three
    pr = parent->worldRotation_;
    pp = parent->worldPosition_;
    ps = parent->worldScale_;
    const bool unitScale = IsUnit(ps);
    if (!BothZero(pr.x, pr.y) || !(unitScale || (ps.x != 0.0f && ps.y != 0.0f && ps.z != 0.0f))) {
      WritePose(t, pos, Quaternion(0.0f, 0.0f, qz, qw));
      return;
    }
    // Both turn about z only: the local pose in plain 2D, as Transform::SetPositionAndRotation
    // would find it (inverse parent rotation, then inverse parent scale).
    float c = pr.w * pr.w - pr.z * pr.z, s = 2.0f * pr.w * pr.z;
    float dx = pos.x - pp.x, dy = pos.y - pp.y;
    local = Vector3(c * dx + s * dy, c * dy - s * dx, pos.z - pp.z);
    if (!unitScale) local = Vector3(local.x / ps.x, local.y / ps.y, local.z / ps.z);
    lq = NormalizedAboutZ(pr.w * qz - pr.z * qw, pr.w * qw + pr.z * qz);
  }
  t.localPosition_ = local;
  t.localRotation_ = lq;
  if (!t.children_.empty()) {
    // A parent's world pose is read by its children's writes next: fill it now, as Recompute would.
    if (parent) {
      Transform::Compose(pr, pp, ps, local, lq, t.localScale_, t.worldPosition_, t.worldRotation_, t.worldScale_);
    } else {
      t.worldPosition_ = local;
      t.worldRotation_ = lq;
      t.worldScale_ = t.localScale_;
    }
    t.dirty_ = false;
    MarkChildrenLeftToThem(t);
  } else {
    t.dirty_ = true;
  }
  t.hasChanged = false;
}

// MarkChildrenDirty for a transform the write-back just wrote, less the children it writes after
// this one: their own writes set their flags and mark below them.
void Physics2DWorld::MarkChildrenLeftToThem(Transform& t) {
  for (Transform* c : t.children_) {
    if (c->writePending_) continue;
    c->dirty_ = true;
    c->hasChanged = true;
    if (!c->children_.empty()) c->MarkChildrenDirty();
  }
}

void Physics2DWorld::WriteBack() {
  if (writeOrderStale_) SortWriteOrder();
  if (FetchAhead()) WriteBack<true>();
  else WriteBack<false>();
}

template <bool fetch>
void Physics2DWorld::WriteBack() {
  const size_t n = writeOrder_.size();
  const size_t fetch8 = n > 8 ? n - 8 : 0, fetch4 = n > 4 ? n - 4 : 0;
  size_t i = 0;
  while (i < n) {
    // One tree at a time, in two passes over its bodies while they are warm: first each body
    // records its pose and is known to write or not, then they write, parents first.
    const Transform* root = writeOrder_[i]->root_;
    size_t end = i;
    do {
      Rigidbody2D* rb = writeOrder_[end];
      if (fetch && end < fetch8) __builtin_prefetch(writeOrder_[end + 8]);
      if (fetch && end < fetch4) {
        Rigidbody2D* ahead = writeOrder_[end + 4];
        Transform& at = ahead->transform();
        __builtin_prefetch(&at);
        __builtin_prefetch(&at.localRotation_, 1);  // the pose written, often the next line
        __builtin_prefetch(&ahead->curA_, 1);
        __builtin_prefetch(ahead->body_);
      }
      ++end;
      rb->writing_ = false;
      b2Body* b = rb->body_;
      if (!b) continue;
      // Nothing between the step and here reads a body's velocity, so moves finish on the way.
      if (rb->moving_ || rb->driven_) rb->FinishMove();
      rb->RecordPose(b->GetPosition().x, b->GetPosition().y, b->GetAngle());
      // A body that fell asleep in this step still moved during it.
      bool moved = rb->curX_ != rb->prevX_ || rb->curY_ != rb->prevY_ || rb->curA_ != rb->prevA_;
      if (!moved || rb->driven_ || !b->IsEnabled() || b->GetType() == b2_staticBody) {
        rb->driven_ = false;
        continue;
      }
      rb->writing_ = true;
      rb->transform().writePending_ = true;
    } while (end < n && writeOrder_[end]->root_ == root);
    for (; i < end; ++i) {
      Rigidbody2D* rb = writeOrder_[i];
      if (!rb->writing_) continue;
      Transform& t = rb->transform();
      t.writePending_ = false;
      const float a = rb->curA_;
      const Vector3 pos(rb->curX_, rb->curY_, rb->depthZ_);
      // Most bodies turn about z only: build that rotation directly.
      if (rb->planar_) WritePlanarPose(t, pos, std::sin(0.5f * a), std::cos(0.5f * a));
      else WritePose(t, pos, b2conv::WithZAngle(t.rotation(), a));
    }
  }
}

Pose Physics2DWorld::DrawPoseOf(const Transform& t, float fraction) const {
  Pose plain{t.position(), t.rotation()};
  if (interpolating_.empty()) return plain;
  const Rigidbody2D* rb = nullptr;
  for (const Transform* a = &t; a && !rb; a = a->parent())
    if (auto it = interpolating_.find(a); it != interpolating_.end()) rb = it->second;
  if (!rb || !rb->body_ || !rb->body_->IsEnabled() || rb->body_->GetType() == b2_staticBody) return plain;
  const Transform& bt = rb->transform();
  Vector3 bp = bt.position();
  float ba = b2conv::ZAngle(bt.rotation());
  // A body whose transform was moved since the step is drawn where the transform says.
  constexpr float eps = 1e-4f;
  if (std::fabs(bp.x - rb->curX_) > eps || std::fabs(bp.y - rb->curY_) > eps || std::fabs(b2conv::WrapDelta(ba, rb->curA_)) > eps)
    return plain;
  float f = Mathf::Clamp01(fraction);
  float ix = Mathf::LerpUnclamped(rb->prevX_, rb->curX_, f);
  float iy = Mathf::LerpUnclamped(rb->prevY_, rb->curY_, f);
  float turn = (Mathf::LerpUnclamped(rb->prevA_, rb->curA_, f) - rb->curA_) * Mathf::Rad2Deg;
  Quaternion dq = Quaternion::AngleAxis(turn, Vector3::forward());
  Vector3 rel = dq * (plain.position - bp);
  return {Vector3(ix, iy, bp.z) + rel, (dq * plain.rotation).normalized()};
}

}  // namespace engine
