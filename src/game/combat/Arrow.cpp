/*
 * Flies an arrow along a curve fixed at launch, sticks it to what it hits and returns it to the
 * pool by shrinking or by pickup. SetPositionAndVelocity and then Shoot start a flight; Update
 * runs Fly until CollisionCheck reports a hit, OnHit stores the anchor and passes the hit on, and
 * UpdateStuck follows that anchor. A lost anchor sends the arrow back into flight through the same
 * two calls. isFlying_ and stuck_ choose the state, and StartPickup clears both so that Update no
 * longer moves the arrow.
 */
#include "game/combat/Arrow.hpp"

#include <cmath>

#include "engine/core/ObjectPool.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/TweenManager.hpp"
#include "engine/core/Tweens.hpp"
#include "engine/physics2d/Collider2D.hpp"
#include "engine/physics2d/Physics2D.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/combat/Avatar.hpp"
#include "game/combat/EventDispatcher.hpp"
#include "game/combat/HandyMaths.hpp"
#include "game/effects/AttachableEffectObject.hpp"
#include "game/effects/EffectsManager.hpp"

namespace game {

using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kSinkDepth = 0.2f;       // how far past the surface a stuck arrow sits
constexpr float kImpulseFactor = 0.2f;   // impulse = velocity x this x min(mass, 1)
constexpr float kShrinkSeconds = 0.3f;
constexpr float kPickupSeconds = 0.3f;
constexpr float kPickupMinStuck = 0.1f;  // pickupTimer must also exceed this
}  // namespace

void Arrow::Fields(engine::FieldVisitor& v) {
  v("travelSpeedModifier", travelSpeedModifier);
  v("travelParticle", travelParticle);
  v("raycastLayer", raycastLayer);
  v("baseDamage", baseDamage);
  v("criticalDamageMultiplier", criticalDamageMultiplier);
  v("despawnTime", despawnTime);
  v("pickupDelayTime", pickupDelayTime);
  v("pickupDistance", pickupDistance);
}

// The room is made when the arrow is built (as a level loads), not when it first wakes in play.
Arrow::Arrow() { attachedFollowers_.reserve(4); }

void Arrow::Awake() {
  Damage = baseDamage;
  despawnTimer_ = despawnTime;
  previousPos_ = transform().position();
}

void Arrow::OnSpawned() {
  isFlying_ = hasBeenShot_ = despawning_ = droppingFromAttachment_ = canPickup_ = beingPickedUp_ = false;
  owner_.Reset();
  attachedTransform_.Reset();
  stuck_ = false;
  pickupTimer_ = currentTravelTime_ = 0.0f;
  despawnTimer_ = despawnTime;
  // A critical hit multiplies Damage in place, so a reused arrow must start from baseDamage again.
  Damage = baseDamage;
  AdditionalDamage = 0;
  // The pool has placed the arrow: measure from here, not from where its last life ended.
  previousPos_ = transform().position();
  velocity_ = Vector2();
}

void Arrow::OnDespawned() {
  // Killed before the scale is restored, since a running shrink would write over it; a finished
  // one has left the scale at zero.
  StopTweens();
  transform().SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
  if (auto* p = travelParticle.get()) p->Stop();
  RemoveFollowers();
  // Subscribers of a past life must not hear the next one.
  LandCallback.Clear();
}

void Arrow::StopTweens() {
  shrinkTween_.Kill();
  pickupTween_.Kill();
}

// Sets only the start of the curve: the transform is not moved and currentTravelTime_ is not
// reset, so a new curve on a flown arrow also needs the time at zero, as in UpdateStuck.
void Arrow::SetPositionAndVelocity(Vector2 pos, Vector2 vel) {
  startingPos_ = pos;
  startingVel_ = (std::isnan(vel.x) || std::isnan(vel.y)) ? Vector2(0.0f, 1.0f) : vel;
}

void Arrow::Shoot(Avatar* avatar) {
  owner_ = avatar;
  isFlying_ = true;
  transform().SetParent(nullptr, true);
  hasBeenShot_ = true;
  if (auto* p = travelParticle.get()) p->Play();
}

// Scales time just as Fly does, so both read the same curve: at modifier 1.5, 2 s of flight is
// evaluated at 3.
Vector2 Arrow::EvaluatePositionByTime(float time) const {
  return HandyMaths::EvaluateBalisticPositionByTime2D(startingPos_, startingVel_, time * travelSpeedModifier);
}

Vector2 Arrow::EvaluatePositionByTime(Vector2 pos, Vector2 vel, float time) const {
  return HandyMaths::EvaluateBalisticPositionByTime2D(pos, vel, time * travelSpeedModifier);
}

// A trigger or one of the owner's parts still fills raycastHit but leaves hit false, so callers
// must test hit and not the collider.
HitData Arrow::CollisionCheck(const Vector3& from, const Vector3& dir, float distance,
                              const LayerMaskData* overrideMask) const {
  const uint32_t mask = overrideMask ? overrideMask->Value() : raycastLayer.Value();
  HitData h;
  engine::RaycastHit2D ray =
      engine::Physics2D::Raycast(Vector2(from.x, from.y), Vector2(dir.x, dir.y), distance, mask);
  engine::Collider2D* collider = ray.collider.get();
  if (!collider) return h;
  EventDispatcher* d = collider->gameObject().GetComponent<EventDispatcher>();
  bool own = d && d->AttachedAvatar && d->AttachedAvatar.get() == owner_.get();
  h.arrow = const_cast<Arrow*>(this);
  h.hit = !collider->isTrigger() && !own;
  if (h.hit && d) h.HitDispatcher = d;
  h.raycastHit = ray;
  return h;
}

HitData Arrow::CollisionCheck(const Vector3& from, const Vector3& to, const LayerMaskData* overrideMask) const {
  Vector3 delta = to - from;
  return CollisionCheck(from, delta.normalized(), delta.magnitude(), overrideMask);
}

void Arrow::AddFollowerEffect(AttachableEffectObject* attached) {
  if (attached) attachedFollowers_.emplace_back(attached);
}

void Arrow::RemoveFollowers() {
  for (auto& f : attachedFollowers_)
    if (AttachableEffectObject* e = f.get()) e->Despawn();
  // clear keeps the vector's capacity, so the room reserved in the constructor serves later
  // flights too.
  attachedFollowers_.clear();
}

void Arrow::SetUpAxis(Vector2 up) {
  // Forward stays on the depth axis; a turn about z takes world up onto `up`.
  float degrees = std::atan2(-up.x, up.y) * engine::Mathf::Rad2Deg;
  // Up (1, 0) gives atan2(-1, 0) = -90 degrees, a clockwise quarter turn; up (0, 1) gives 0.
  transform().SetRotation(engine::Quaternion::AngleAxis(degrees, Vector3(0.0f, 0.0f, 1.0f)));
}

void Arrow::Update() {
  const float dt = engine::Time::deltaTime();
  // 1. Velocity over the last frame. A frame of zero scaled time (time scale 0) measures
  // nothing: the last velocity stands rather than becoming infinite or not a number.
  Vector3 p = transform().position();
  // Including the modifier puts the speed in the curve's own time: 0.8 units in 0.02 s at modifier
  // 2 is 0.8 / 0.04 = 20.
  const float span = travelSpeedModifier * dt;
  if (span > 0.0f && std::isfinite(span))
    velocity_ = (Vector2(p.x, p.y) - Vector2(previousPos_.x, previousPos_.y)) / span;
  previousPos_ = p;

  if (isFlying_) Fly(dt);
  // Not an else: a hit in Fly sets stuck_, so this already runs in the frame of the hit.
  if (stuck_) UpdateStuck(dt);
}

void Arrow::Fly(float dt) {
  currentTravelTime_ += dt;
  Vector3 p = transform().position();
  Vector2 from(p.x, p.y);
  Vector2 next = HandyMaths::EvaluateBalisticPositionByTime2D(startingPos_, startingVel_,
                                                              currentTravelTime_ * travelSpeedModifier);
  Vector2 dir = (next - from).normalized();
  if (dir != Vector2()) SetUpAxis(dir);  // a standing arrow keeps its angle
  // The ray starts where the last step ended and reaches to the next point, so the segments of
  // successive frames join without gaps.
  HitData h = CollisionCheck(Vector3(from.x, from.y, 0.0f), Vector3(dir.x, dir.y, 0.0f),
                             Vector2::Distance(from, next));
  if (h.hit) {
    OnHit(h, from, dir);
    return;
  }
  transform().SetPosition(Vector3(next.x, next.y, 0.0f));
}

void Arrow::OnHit(const HitData& hit, Vector2 /*from*/, Vector2 dir) {
  HitData h = hit;
  // An arrow dropped by its anchor passes no dispatcher on, so it gets no critical factor and
  // reports no hit to one.
  EventDispatcher* d = droppingFromAttachment_ ? nullptr : h.HitDispatcher.get();
  // Raised before the callbacks, so they read the new value. Fractions are cut: 11 x 1.5 = 16.5
  // becomes 16. AdditionalDamage is not multiplied.
  if (d && d->IsCriticalSpot)
    Damage = static_cast<int>(criticalDamageMultiplier * static_cast<float>(Damage));
  isFlying_ = false;
  if (auto* ps = travelParticle.get()) ps->Stop();

  const Vector2 point = h.raycastHit.point;
  const Vector2 c = point + dir * kSinkDepth;
  engine::Collider2D* collider = h.raycastHit.collider.get();
  engine::Transform* anchor = &collider->transform();
  attachedTransform_ = anchor;
  stuck_ = true;
  // Point and direction are kept in the anchor's space, so the arrow can follow its moves and
  // turns.
  Vector3 local = anchor->InverseTransformPoint(Vector3(c.x, c.y, 0.0f));
  attachedLocalPos_ = Vector2(local.x, local.y);
  Vector3 localDir = anchor->InverseTransformDirection(Vector3(dir.x, dir.y, 0.0f));
  attachedLocalDir_ = Vector2(localDir.x, localDir.y);

  if (engine::Rigidbody2D* body = collider->attachedRigidbody()) {
    float m = body->mass();
    // At speed 20, mass 0.5 gets an impulse of 20 x 0.2 x 0.5 = 2, while mass 5 is capped at
    // factor 1 and gets 4, so heavy bodies gain less speed.
    if (!(m < 1.0f)) m = 1.0f;
    body->AddForceAtPosition(velocity_ * (kImpulseFactor * m), point, engine::ForceMode2D::Impulse);
    static const std::string kHitEffect = "arrow_hit";
    EffectsManager::CreateEffect(kHitEffect, Vector3(point.x, point.y, 0.0f), -transform().up());
  }

  h.HitDispatcher = d;
  LandCallback(h);
  if (d) d->OnArrowHit(*this);
  RemoveFollowers();
  // Moved last: OnHit has left the transform where this frame's step began, so LandCallback
  // subscribers find the landing point in raycastHit.
  transform().SetPosition(Vector3(c.x, c.y, 0.0f));
}

void Arrow::UpdateStuck(float dt) {
  // A destroyed anchor reads as empty and counts as inactive.
  engine::Transform* anchor = attachedTransform_.get();
  if (anchor) {
    transform().SetPosition(anchor->TransformPoint(Vector3(attachedLocalPos_.x, attachedLocalPos_.y, 0.0f)));
    Vector3 up = anchor->TransformDirection(Vector3(attachedLocalDir_.x, attachedLocalDir_.y, 0.0f));
    Vector2 up2 = Vector2(up.x, up.y).normalized();
    if (up2 != Vector2()) SetUpAxis(up2);
  }

  if (!anchor || !anchor->gameObject().activeInHierarchy()) {
    // What held the arrow is gone: it drops from rest and its next hit deals nothing.
    droppingFromAttachment_ = true;
    attachedTransform_.Reset();
    stuck_ = false;
    Vector3 p = transform().position();
    Vector3 f = transform().forward();
    // forward lies on the depth axis, so its x and y are zero and the fall starts without speed.
    SetPositionAndVelocity(Vector2(p.x, p.y), Vector2(-2.0f * f.x, -2.0f * f.y));
    // The old flight time would put the arrow far along the new curve at once.
    currentTravelTime_ = 0.0f;
    Shoot(owner_.get());
  }

  if (!despawning_) {
    // Only OnSpawned refills this timer, so time stuck adds up across anchors.
    despawnTimer_ -= dt;
    if (despawnTimer_ < 0.0f) {
      despawning_ = true;
      engine::Ref<Arrow> self(this);
      shrinkTween_ = engine::Tweens::To([self] { return self->transform().localScale(); },
                                        [self](Vector3 s) { self->transform().SetLocalScale(s); }, Vector3(),
                                        kShrinkSeconds)
                         .SetTarget(this)
                         .OnComplete([self] {
                           if (Arrow* a = self.get()) engine::ObjectPool::Despawn(&a->gameObject());
                         });
    }
  }

  pickupTimer_ += dt;
  if (!canPickup_) {
    // The frame that ends the delay only sets the flag; the distance is first tested on the next
    // stuck frame.
    if (pickupTimer_ > pickupDelayTime) canPickup_ = true;
    return;
  }
  Avatar* owner = owner_.get();
  engine::Transform* centre = owner ? owner->CenterTransform() : nullptr;
  if (!centre || beingPickedUp_ || !(pickupTimer_ > kPickupMinStuck)) return;
  Vector3 a = transform().position(), b = centre->position();
  if (Vector2::Distance(Vector2(a.x, a.y), Vector2(b.x, b.y)) < pickupDistance) StartPickup();
}

void Arrow::StartPickup() {
  beingPickedUp_ = true;
  attachedTransform_.Reset();
  stuck_ = false;
  isFlying_ = false;  // an arrow dropping out of its anchor is caught, not flown on
  // Kept on the arrow: the callback holding just the handle fits its inline room.
  pickupStart_ = transform().position();
  engine::Ref<Arrow> self(this);
  pickupTween_ = engine::Tweens::Value(0.0f, 1.0f, kPickupSeconds,
                                       [self](float t) {
                                         Arrow* a = self.get();
                                         if (!a) return;
                                         const Vector3 start = a->pickupStart_;
                                         Avatar* o = a->owner_.get();
                                         engine::Transform* c = o ? o->CenterTransform() : nullptr;
                                         if (!c) return;  // the owner is gone: stay where it is
                                         t = engine::Mathf::Clamp01(t);
                                         // Aims at the owner's present centre, so the arrow still
                                         // arrives if the owner moves: at t = 0.5 it is halfway
                                         // from its start to wherever the centre is now.
                                         a->transform().SetPosition(start + (c->position() - start) * t);
                                       })
                     .SetTarget(this)
                     .OnComplete([self] {
                       Arrow* a = self.get();
                       if (!a) return;
                       // OnDespawned leaves owner_ set, so the owner can still be told after the
                       // arrow has gone back.
                       engine::ObjectPool::Despawn(&a->gameObject());
                       if (Avatar* o = a->owner_.get()) o->OnArrowReturned(*a);
                     });
}

}  // namespace game
