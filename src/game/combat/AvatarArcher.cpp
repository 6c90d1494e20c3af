/*
 * Runs an archer from aiming to scoring. AimAt writes a launch state into the current arrow, and
 * the preview line, the shot and the body jump all read it back from there, so aiming must come
 * before ShootArrow. A loosed arrow stays the current one until it lands, is replaced or is used
 * for a teleport, and its landing callback brings the result back here to update the combo and the
 * totals. arrowCount_ steers the whole flow: it decides whether the bow turns, whether the nocked
 * arrow is visible, and whether a release shoots or jumps. Per-frame work in Update stops at
 * death.
 */
#include "game/combat/AvatarArcher.hpp"

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/ObjectPool.hpp"
#include "engine/core/Quaternion.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/TweenManager.hpp"
#include "engine/core/Tweens.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Image.hpp"
#include "game/audio/AudioManager.hpp"
#include "game/combat/Arrow.hpp"
#include "game/combat/CounterVisual.hpp"
#include "game/combat/HealthBarVisual.hpp"
#include "game/combat/EventDispatcher.hpp"
#include "game/combat/HandyMaths.hpp"
#include "game/combat/SimpleIK.hpp"
#include "game/effects/AttachableEffectObject.hpp"
#include "game/effects/EffectObject.hpp"
#include "game/effects/EffectsManager.hpp"
#include "game/effects/PoolReserve.hpp"

namespace game {

using engine::Quaternion;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

// Too long to pass without a heap copy; made with the program, not at the first combo shot.
const std::string kComboTrail = "arrow_combo_trail";

Vector3 To3(Vector2 v) { return Vector3(v.x, v.y, 0.0f); }

// 1 + bonus in the shortest general form of a single-precision number: x1, x1.1, x1.5.
std::string ComboText(float multiplier) {
  // Seven significant digits hide single-precision noise, so a multiplier built from three steps
  // of 0.1 prints as x1.3. The longest result, with sign and exponent, fits well inside 32
  // characters.
  char buf[32];
  std::snprintf(buf, sizeof buf, "x%.7g", static_cast<double>(multiplier));
  return buf;
}

}  // namespace

void AvatarArcher::Fields(engine::FieldVisitor& v) {
  AvatarRagdoll::Fields(v);
  // An archer without these cannot aim or loose an arrow.
  v("aimAnchor", aimAnchor, engine::kRequired);
  v("arrowAnchor", arrowAnchor, engine::kRequired);
  v("arrowPrefab", arrowPrefab);
  // Zero is allowed and asks for no arrows to be built ahead.
  v("arrowReserve", arrowReserve, engine::FieldRange{0.0f, 64.0f});
  v("teleportParticle", teleportParticle);
  v("maxForce", maxForce, engine::FieldRange{0.5f, 1000.0f});
  v("arrowCounterYOffset", arrowCounterYOffset);
  v("showTeleportIcon", showTeleportIcon);
  v("aimLine", aimLine);
  v("aimHitMarker", aimHitMarker);
  v("powerFill", powerFill);
  v("aimLineLayerData", aimLineLayerData);
  v("aimArrowMaterial", aimArrowMaterial);
  v("aimJumpMaterial", aimJumpMaterial);
  v("aimCantJumpMaterial", aimCantJumpMaterial);
  v("aimHitMarkerSprite", aimHitMarkerSprite);
  v("jumpHitMarkerSprite", jumpHitMarkerSprite);
  v("cantJumpHitMarkerSprite", cantJumpHitMarkerSprite);
  v("lHandIK", lHandIK);
  v("rHandIK", rHandIK);
  v("lHandIKTarget", lHandIKTarget);
  v("rHandIKTarget", rHandIKTarget);
  v("lIKTarget", lIKTarget);
  v("rIKTarget", rIKTarget);
  v("lRestIKTarget", lRestIKTarget);
  v("rRestIKTarget", rRestIKTarget);
  v("HeadLookPivot", HeadLookPivot);
  v("aimLookOffset", aimLookOffset);
  v("aimLookDistance", aimLookDistance);
  v("jumpRefreshTime", jumpRefreshTime);
}

void AvatarArcher::Awake() {
  AvatarRagdoll::Awake();
  // One call of SpawnTeleportIcons adds at most two icons, so this is normally enough to avoid
  // growth during play.
  teleportIcons.reserve(2);
  // One entry per loosed arrow that has not landed yet. More than 16 still works; the vector then
  // grows.
  landSubscriptions_.reserve(16);
  ReservePooled(arrowPrefab, arrowReserve, *this);
  // The nocked arrow hangs on the anchor, or on the torso when out of arrows.
  if (Transform* anchor = arrowAnchor.get()) anchor->ReserveChildren(1);
  if (Torso()) Torso()->transform().ReserveChildren(1);
  if (engine::LineRenderer* line = aimLine.get()) {
    line->SetPositionCount(kLinePointCount);
    if (engine::SpriteRenderer* marker = aimHitMarker.get()) {
      marker->gameObject().SetActive(false);
      // Room for the longest of the marker's looks: switching looks while aiming copies names.
      marker->sprite.reserve(
          std::max({aimHitMarkerSprite.size(), jumpHitMarkerSprite.size(), cantJumpHitMarkerSprite.size()}));
    }
  }
  ShowAimHelper(false);
}

// This override does not call a base Update, so the hit cooldown inherited from Avatar has to be
// counted down here. It runs before the death check, while the arms, head, icons and jump timer
// stand still once the archer is dead.
void AvatarArcher::Update() {
  invincibleTimer -= engine::Time::deltaTime();
  if (Dead()) return;

  Transform* aim = aimAnchor.get();
  if (!restingArms && aim && lHandIKTarget && rHandIKTarget && lIKTarget && rIKTarget && Torso()) {
    // Past the body's back side the hands cross over so the arms do not twist through it.
    float s = Vector3::Dot(aim->up(), Torso()->transform().right());
    // The sign of s tells on which side of the torso's right axis the bow points. Above 0 each
    // hand takes its own grip; at 0 or below they swap. The targets are rewritten each frame,
    // which is why restingArms must be set while the rest tweens move them.
    Transform* lGrip = s > 0.0f ? lIKTarget.get() : rIKTarget.get();
    Transform* rGrip = s > 0.0f ? rIKTarget.get() : lIKTarget.get();
    lHandIKTarget->SetPosition(lGrip->position());
    rHandIKTarget->SetPosition(rGrip->position());
  }

  if (Transform* head = HeadLookPivot.get(); head && rIKTarget) {
    // v points from the head to the right grip, and the look point lies on the opposite side. With
    // the head at the origin, the grip to its right, a distance of 2 and no offset, the head looks
    // at (-2, 0, 0).
    Vector3 v = (rIKTarget->position() - head->position()).normalized();
    head->LookAt(head->position() - v * aimLookDistance + aimLookOffset);
  }

  // Covers both ways a hint goes stale: the arrow has landed and is no longer current, or it is
  // about to hit something.
  if (!teleportIcons.empty() && !CanTeleportToArrow()) ClearTeleportIcons();
  // The timer starts at 0 and CanJump needs it below 0, so the first jump is possible only after
  // an Update has taken some time off it.
  jumpTimer -= engine::Time::unscaledDeltaTime();
}

void AvatarArcher::OnDestroy() {
  UnsubscribeAll();
  AvatarRagdoll::OnDestroy();
}

// Goes through the arrows still in flight. An arrow that no longer exists has no callback list to
// clean, so its entry is simply dropped.
void AvatarArcher::UnsubscribeAll() {
  for (auto& [a, handle] : landSubscriptions_)
    if (Arrow* live = a.get()) live->LandCallback.Remove(handle);
  landSubscriptions_.clear();
}

void AvatarArcher::ShowAimHelper(bool show) {
  if (engine::LineRenderer* line = aimLine.get()) line->SetEnabled(show);
  if (engine::SpriteRenderer* marker = aimHitMarker.get()) marker->gameObject().SetActive(show);
  if (engine::Image* fill = powerFill.get())
    if (Transform* parent = fill->transform().parent()) parent->gameObject().SetActive(show);
}

// Reads back the up axis that AimAt set, without its z part. Without a bow pivot the answer is
// straight up.
Vector2 AvatarArcher::GetAimDir() const {
  if (!aimAnchor) return Vector2(0.0f, 1.0f);
  Vector3 up = aimAnchor->up();
  return Vector2(up.x, up.y);
}

void AvatarArcher::SetPowerFillAmount(float fill) {
  if (engine::Image* image = powerFill.get()) image->fillAmount = fill;
}

// Turning the bow and setting the launch state are separate steps. Out of arrows, the bow keeps
// its pose but the hidden arrow still receives the direction and speed that Jump will use. With no
// arrow, or one already flying, only the bow turns.
void AvatarArcher::AimAt(Vector2 dir, float forceT) {
  dir = dir.normalized();
  if (arrowCount_ >= 1) {
    if (Transform* aim = aimAnchor.get()) {
      // RestArms may still be rotating this transform. Its tween carries the transform as target,
      // so it can be found and stopped here; otherwise it would overwrite the aim on its next
      // step.
      engine::TweenManager::Current().Kill(aim);
      // Forward stays on the z axis and dir becomes the up axis, so the bow turns only within the
      // 2D plane.
      aim->SetRotation(Quaternion::LookRotation(Vector3(0.0f, 0.0f, 1.0f), To3(dir)));
    }
  }
  Arrow* a = arrow.get();
  if (!a || a->IsFlying()) return;

  float f = forceT;
  // At full power with maxForce 5 a shot leaves at 5 units per second and a jump at 3.75. The
  // preview shows the reduced arc too, because the scaling happens before the state is stored.
  if (arrowCount_ <= 0) f *= kJumpForceScale;
  Vector3 p = a->transform().position();
  a->SetPositionAndVelocity(Vector2(p.x, p.y), dir * (f * maxForce));
  ShowAimHelper(true);

  if (engine::LineRenderer* line = aimLine.get()) {
    const engine::Color* look = &aimArrowMaterial;
    const std::string* sprite = &aimHitMarkerSprite;
    if (arrowCount_ < 1) {
      look = CanJump() ? &aimJumpMaterial : &aimCantJumpMaterial;
      sprite = CanJump() ? &jumpHitMarkerSprite : &cantJumpHitMarkerSprite;
    }
    // Colour and sprite are written only when they differ. AimAt can run every frame while the
    // look rarely changes, so this avoids repeated string copies.
    if (line->color != *look) line->color = *look;
    if (engine::SpriteRenderer* marker = aimHitMarker.get(); marker && marker->sprite != *sprite) marker->sprite = *sprite;
    UpdateAimLineTrajectory();
  }
}

// Samples the arc from the arrow's stored launch state and cuts it at the first obstacle. AimAt
// must have stored that state first.
void AvatarArcher::UpdateAimLineTrajectory() {
  engine::LineRenderer* line = aimLine.get();
  Arrow* a = arrow.get();
  if (!line || !a) return;
  int count = kLinePointCount;
  const Vector2 pos = a->StartingPosition();
  const Vector2 vel = a->StartingVelocity();
  for (int i = 0; i < kLinePointCount; ++i) {
    // The modifier stretches the sampled time along with the flight. At a modifier of 1 the last
    // point, index 19, lies 1.9 seconds ahead.
    float t = static_cast<float>(i) * kLinePointStep * a->travelSpeedModifier;
    linePoints[i] = To3(HandyMaths::EvaluateBalisticPositionByTime2D(pos, vel, t));
    if (i == 0) continue;
    // Each straight piece between neighbouring points is tested, so point 0 has nothing to test. A
    // hit on the piece from point 2 to point 3 moves point 3 onto the obstacle and gives a count
    // of 4. Entries from count on keep values from earlier previews and are not drawn.
    HitData h = a->CollisionCheck(linePoints[i - 1], linePoints[i], &aimLineLayerData);
    if (h.hit) {
      count = i + 1;
      linePoints[i] = To3(h.raycastHit.point);
      break;
    }
  }
  // count is at least 2 here, so the index is valid. Without a hit the marker sits at the far end
  // of the sampled arc.
  if (engine::SpriteRenderer* marker = aimHitMarker.get()) marker->transform().SetPosition(linePoints[count - 1]);
  line->SetPositions(std::span<const Vector3>(linePoints.data(), static_cast<size_t>(count)));
}

void AvatarArcher::RestArms(bool rest) {
  // Set before the tweens start, so that Update stops pulling the hand targets back to the grips.
  restingArms = rest;
  if (!rest) return;
  auto moveTo = [](Transform* t, Transform* goal) {
    if (!t || !goal) return;
    // The tween can outlive the transform, so both functions hold a handle and check it at each
    // step. The goal's position is read once, at the start; the hands do not follow a rest target
    // that moves later.
    engine::Ref<Transform> self(t);
    engine::Tweens::To([self] { return self ? self->position() : Vector3(); },
                       [self](Vector3 p) {
                         if (self) self->SetPosition(p);
                       },
                       goal->position(), 0.2f)
        .SetTarget(t);
  };
  moveTo(lHandIKTarget.get(), lRestIKTarget.get());
  moveTo(rHandIKTarget.get(), rRestIKTarget.get());
  if (Transform* aim = aimAnchor.get()) {
    engine::Ref<Transform> self(aim);
    engine::Tweens::Rotate([self] { return self ? self->rotation() : Quaternion::identity(); },
                           [self](Quaternion q) {
                             if (self) self->SetRotation(q);
                           },
                           Vector3(0.0f, 0.0f, 180.0f), 0.2f)
        .SetTarget(aim);
  }
}

// Without a template the current arrow is left as it was. If the spawn fails, or the object has no
// Arrow, the archer ends up with no current arrow and HasArrow turns false.
void AvatarArcher::CreateArrow() {
  const engine::Template* t = arrowPrefab.get();
  if (!t) {
    std::fprintf(stderr, "AvatarArcher %s: arrow template '%s' not found\n", gameObject().name.c_str(),
                 arrowPrefab.name.c_str());
    return;
  }
  engine::SceneObject* obj = engine::ObjectPool::Spawn(*t, transform().position());
  arrow = obj ? obj->GetComponent<Arrow>() : nullptr;
  RefreshArrowVisualState();
}

// With arrows left the current one hangs visibly on the bow. At 0 or below it moves to the torso
// and is switched off but kept, because ShootArrow needs an arrow object even for a jump. The
// local pose is reset after the parent change, so nothing of the old place remains.
void AvatarArcher::RefreshArrowVisualState() {
  Arrow* a = arrow.get();
  if (!a) return;
  Transform* parent = arrowCount_ > 0 ? arrowAnchor.get() : (Torso() ? &Torso()->transform() : nullptr);
  Transform& t = a->transform();
  t.SetParent(parent, false);
  t.SetLocalPosition(Vector3());
  t.SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
  t.SetLocalRotation(Quaternion::identity());
  a->gameObject().SetActive(arrowCount_ > 0);
}

void AvatarArcher::DestroyArrow() {
  if (Arrow* a = arrow.get()) engine::ObjectPool::Despawn(&a->gameObject());
  arrow = nullptr;
  ShowAimHelper(false);
}

void AvatarArcher::ChangeArrowCount(int delta) {
  const int old = arrowCount_;
  // Saturate: the unlimited default must not wrap round when a pickup adds one.
  long long next = static_cast<long long>(arrowCount_) + delta;
  // Adding 1 to 2147483647 would overflow an int; in the wider type it becomes 2147483648 and is
  // cut back. The default count is an ordinary number otherwise: a shot takes it to 2147483646.
  if (next > kUnlimitedArrows) next = kUnlimitedArrows;
  if (next < -kUnlimitedArrows) next = -kUnlimitedArrows;
  arrowCount_ = static_cast<int>(next);
  if (CounterVisual* counter = arrowCounterVisual.get()) counter->SetCounter(arrowCount_);
  // Only an arrow still on the bow is placed again. A loosed one must be left alone, or it would
  // be pulled out of its flight back to the anchor.
  if (Arrow* a = arrow.get(); a && !a->HasBeenShot()) RefreshArrowVisualState();
  // Only the step from empty to at least one arrow lifts the rest flag, so Update puts the hands
  // on the grips again.
  if (old <= 0 && arrowCount_ > 0) restingArms = false;
}

void AvatarArcher::CreateArrowCounter(int totalArrows) {
  // The count is set before the anchor check, so it becomes finite even when no counter can be
  // shown.
  arrowCount_ = totalArrows;
  Transform* anchor = healthBarFollowTransform.get();
  if (!anchor) return;
  EffectObject* effect = EffectsManager::CreateEffect("arrow_counter", anchor->position(), anchor->rotation());
  arrowCounterVisual = dynamic_cast<CounterVisual*>(effect);
  if (CounterVisual* counter = arrowCounterVisual.get()) counter->Init(totalArrows, anchor, arrowCounterYOffset);
}

// The count from before the shot decides what happens. With n = 1 the arrow flies, the count drops
// to 0 and the arms go to rest, but there is no jump. Only the next release, with n = 0, reaches
// Jump. The loosed arrow stays current so that a teleport can find it.
void AvatarArcher::ShootArrow() {
  Arrow* a = arrow.get();
  if (!a) return;  // callers check HasArrow
  const int n = arrowCount_;
  if (n >= 1) {
    // Must come before ChangeArrowCount, which skips the visual refresh only for an arrow that
    // reports it has been shot.
    a->Shoot(this);
    engine::Ref<AvatarArcher> self(this);
    auto handle = a->LandCallback.Add([self](const HitData& h) {
      if (AvatarArcher* archer = self.get()) archer->OnArrowLandedCallback(h);
    });
    landSubscriptions_.emplace_back(engine::Ref<Arrow>(a), handle);
    ChangeArrowCount(-1);
    // consecutiveHits counts hits already landed, so with the default threshold of 5 the sixth
    // shot of an unbroken run is the first to carry the trail.
    if (consecutiveHits >= hotComboCounter) {
      Vector3 p = a->transform().position();
      auto* trail = dynamic_cast<AttachableEffectObject*>(EffectsManager::CreateEffect(kComboTrail, p, Quaternion::identity()));
      if (trail) {
        trail->AttachTo(&a->transform());
        a->AddFollowerEffect(trail);
      }
    }
    // A shot in mid-fall gives the body a small lift.
    if (Torso() && Torso()->velocity().y < 0.0f)
      for (auto& [name, part] : bodyParts)
        if (engine::Rigidbody2D* rb = part.get()) rb->SetVelocity(Vector2(rb->velocity().x, 1.0f));
    if (showTeleportIcon) SpawnTeleportIcons();
  }
  ShowAimHelper(false);
  if (arrowCount_ > 0) return;
  RestArms(true);
  if (n >= 1) return;
  Jump();
}

void AvatarArcher::Jump() {
  // During the cooldown the release does nothing more, though ShootArrow has already lowered the
  // arms.
  if (jumpTimer >= 0.0f) return;
  jumpTimer = jumpRefreshTime;
  // The velocity comes from the last AimAt, already reduced for a jump. Every body part gets the
  // same one, so the figure leaves as a whole and only the random torque differs between parts.
  const Vector2 launch = arrow ? arrow->StartingVelocity() : Vector2();
  const float half = 0.5f * _bodyPartTorqueRange;
  for (auto& [name, part] : bodyParts) {
    engine::Rigidbody2D* rb = part.get();
    if (!rb) continue;
    rb->SetVelocity(launch);
    rb->AddTorque(engine::Random::Range(-half, half), engine::ForceMode2D::Impulse);
  }
  DeactiveBalencersForSeconds(2.0f);
  // Two seconds is longer than the default jump cooldown of one, so a second jump can begin while
  // the first wait still runs. Stopping the old routine makes the delay count from the latest
  // jump.
  if (_delayRest.valid()) StopRoutine(_delayRest);
  _delayRest = StartRoutine(IDelayRestArms(2.0f));
  if (engine::Rigidbody2D* torso = Torso())
    EffectsManager::CreateEffect("jump_effect", torso->transform().position(), torso->transform().rotation());
}

engine::Routine AvatarArcher::IDelayRestArms(float) {
  co_await engine::WaitSeconds(2.0f);
  // The count is checked again because an arrow may have come back during the wait, and then the
  // arms belong on the bow.
  if (arrowCount_ <= 0) RestArms(true);
}

// Bookkeeping comes first: the subscription is removed and the current arrow released on every
// path. Then a landing without a dispatcher breaks the combo, and one on a living avatar scores.
void AvatarArcher::OnArrowLandedCallback(const HitData& hitData) {
  Arrow* a = hitData.arrow.get();
  for (size_t i = 0; i < landSubscriptions_.size(); ++i) {
    // If the arrow is already gone, a is null and this matches the first entry whose arrow has
    // vanished too. That entry is erased without touching a callback list.
    if (landSubscriptions_[i].first.get() != a) continue;
    if (a) a->LandCallback.Remove(landSubscriptions_[i].second);
    landSubscriptions_.erase(landSubscriptions_.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
  // If a new arrow was nocked while this one flew, the new one stays current.
  if (a && a == arrow.get()) arrow = nullptr;

  EventDispatcher* d = hitData.HitDispatcher.get();
  if (!d) {
    if (IsMainPlayer) AudioManager::PlayArrowHitNothing();
    // The event is raised only when there was a combo to lose, so repeated misses stay silent.
    if (consecutiveHits > 0) {
      consecutiveHits = 0;
      OnHitComboChanged(*this, 0);
    }
    return;
  }
  AudioManager::PlayArrowHitEnemy();
  if (!a) return;  // nothing to score without the arrow
  const bool crit = d->IsCriticalSpot;
  const Vector3 pos = a->transform().position();

  // Hits on a dead avatar, or on a dispatcher without one, leave the combo and totals unchanged,
  // yet the damage number below still appears.
  if (Avatar* victim = d->AttachedAvatar.get(); victim && !victim->Dead()) {
    if (IsMainPlayer) {
      // Uses the hits before this one, so the first hit shows x1 and adds nothing. After five hits
      // x is 0.5: the text reads x1.5 and an arrow with Damage 10 gets 5 extra. The cast cuts
      // fractions: three earlier hits with Damage 5 give 1.5, which becomes 1.
      const float x = static_cast<float>(consecutiveHits) * 0.1f;
      EffectsManager::CreateTextFadeEffect(ComboText(1.0f + x), pos + Vector3(0.0f, kComboTextRise, 0.0f),
                                           consecutiveHits >= hotComboCounter, 6.0f);
      a->AdditionalDamage = static_cast<int>(x * static_cast<float>(a->Damage));
    }
    ++consecutiveHits;
    OnHitComboChanged(*this, consecutiveHits);
    // Must follow the bonus calculation above, so the total holds the same sum that the damage
    // number shows.
    totalDamageDealt += a->Damage + a->AdditionalDamage;
    OnTotalDamageDealtChanged(*this, totalDamageDealt);
    if (crit) {
      if (IsMainPlayer) AudioManager::PlayArrowHitCrit();
      ++criticalHitsCount;
      OnHitEnemyOnCriticalPart(*this, criticalHitsCount);
    }
  }
  EffectsManager::CreateTextFadeEffect(std::to_string(a->Damage + a->AdditionalDamage), pos, crit, 10.0f);
}

// Tests one straight line from the arrow to its predicted place, not the curve between. Unlike the
// aim preview, it passes no layer data to the check.
bool AvatarArcher::CanTeleportToArrow() const {
  const Arrow* a = arrow.get();
  if (!a || !a->IsFlying()) return false;
  const Vector3 p = a->transform().position();
  const Vector2 q = HandyMaths::EvaluateBalisticPositionByTime2D(Vector2(p.x, p.y), a->Velocity(),
                                                                 0.2f * a->travelSpeedModifier);
  return !a->CollisionCheck(p, To3(q), nullptr).hit;
}

// Asks only for a flying arrow, not for CanTeleportToArrow; a caller that wants the look-ahead
// must check it first.
void AvatarArcher::TeleportToArrow() {
  Arrow* a = arrow.get();
  if (!a || !a->IsFlying()) return;
  ClearTeleportIcons();
  // The arrow has been shot, so this changes the number and may lift the arm rest, but does not
  // put the arrow back on the bow.
  ChangeArrowCount(1);
  // The callback has to be removed while the arrow can still be reached, since DestroyArrow lets
  // go of it at the end.
  for (size_t i = 0; i < landSubscriptions_.size(); ++i) {
    if (landSubscriptions_[i].first.get() != a) continue;
    a->LandCallback.Remove(landSubscriptions_[i].second);
    landSubscriptions_.erase(landSubscriptions_.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
  const Vector3 p = a->transform().position();
  // Started before the body moves, so the particle is detached while it is still at the old place.
  StartRoutine(_TeleportParticleHelper(p));
  // For example, (8, -6) gives the body (4, -3), while (8, 6) gives (4, 6).
  const Vector2 v = a->Velocity();
  // A climbing arrow keeps its lift: the body may rise past the arrow's apex.
  MoveBodyTo(p, Vector2(v.x * 0.5f, v.y < 0.0f ? v.y * 0.5f : v.y));
  DeactiveBalencersForSeconds(2.0f);
  if (IsMainPlayer && Torso())
    EffectsManager::CreateEffect("teleport_effect", Torso()->transform().position(), Quaternion::identity());
  // Comes last because the position and velocity above are read from this arrow.
  DestroyArrow();
}

void AvatarArcher::TeleportTo(const Vector3& to) {
  StartRoutine(_TeleportParticleHelper(to));
  MoveBodyTo(to, Vector2());
  if (Torso()) EffectsManager::CreateTextFadeEffect("TELEPORT", Torso()->transform().position(), false, 10.0f);
}

void AvatarArcher::MoveBodyTo(const Vector3& to, Vector2 velocity) {
  engine::Rigidbody2D* torso = Torso();
  if (!torso) return;
  // Measured once, before any part moves; the torso is itself one of the parts, so a later reading
  // would give a different shift. With the torso at (1, 2) and a goal of (4, 2), a direct child at
  // (0, 1) goes to (3, 1).
  const Vector3 delta = to - torso->transform().position();
  // Only direct children are moved (the rest follow their parents), but every part gets the new
  // velocity: limbs left at their old speed would drag the torso back through the hinges.
  for (auto& [name, part] : bodyParts) {
    engine::Rigidbody2D* rb = part.get();
    if (!rb) continue;
    Transform& t = rb->transform();
    if (t.parent() == &transform()) t.SetPosition(t.position() + delta);
  }
  for (auto& [name, part] : bodyParts) {
    engine::Rigidbody2D* rb = part.get();
    if (!rb) continue;
    rb->SetVelocity(velocity);
    // The spin range here is the full value in both directions, twice as wide as in Jump: by
    // default -20 to 20 against -10 to 10.
    rb->AddTorque(engine::Random::Range(-_bodyPartTorqueRange, _bodyPartTorqueRange), engine::ForceMode2D::Impulse);
  }
}

engine::Routine AvatarArcher::_TeleportParticleHelper(Vector3) {
  engine::ParticleSystem* ps = teleportParticle.get();
  if (!ps) co_return;
  ps->Play();
  Transform& t = ps->transform();
  engine::Ref<Transform> self(&t);
  engine::Ref<Transform> parent(t.parent());
  // Remembers whether there was a parent at all. After the wait an empty handle alone could not
  // tell a particle that never had one from a particle whose parent was destroyed.
  const bool hadParent = t.parent() != nullptr;
  const Vector3 localPos = t.localPosition();
  const Quaternion localRot = t.localRotation();
  t.SetParent(nullptr, true);  // stays at the departure point while the body moves
  co_await engine::NextFrame();
  if (!self) co_return;
  if (hadParent && !parent) co_return;  // the body is gone; leave the particle where it is
  // The local pose was saved before detaching and is written back after attaching, so the particle
  // returns to its exact place on the body wherever that is now.
  self->SetParent(parent.get(), false);
  self->SetLocalPosition(localPos);
  self->SetLocalRotation(localRot);
}

void AvatarArcher::SpawnTeleportIcons() {
  Arrow* a = arrow.get();
  HealthBarVisual* bar = healthBar();
  if (!a || !bar) return;  // the first icon's place is the health bar
  const Vector3 barPos = bar->transform().position() + Vector3(-1.2f, 0.0f, 0.0f);
  auto* barIcon = dynamic_cast<AttachableEffectObject*>(
      EffectsManager::CreateEffect("teleport_icon", barPos, Quaternion::identity()));
  auto* arrowIcon = dynamic_cast<AttachableEffectObject*>(EffectsManager::CreateEffect(
      "teleport_icon", a->transform().TransformPoint(Vector3(0.5f, 0.0f, 0.0f)), Quaternion::identity()));
  // Either effect can be missing or of another type, which the cast turns into null. The list then
  // holds only the icons that really exist.
  if (barIcon) {
    barIcon->AttachTo(&bar->transform());
    teleportIcons.emplace_back(barIcon);
  }
  if (arrowIcon) {
    arrowIcon->AttachTo(&a->transform());
    teleportIcons.emplace_back(arrowIcon);
  }
}

// An icon may have vanished before this call, so each handle is checked. Emptying the list also
// stops Update from running the teleport test each frame.
void AvatarArcher::ClearTeleportIcons() {
  for (auto& icon : teleportIcons)
    if (AttachableEffectObject* e = icon.get()) e->Despawn();
  teleportIcons.clear();
}

// The arm solvers and the bow pivot are switched off before the base class handles the death, so
// they no longer drive the arms when it runs.
void AvatarArcher::OnDead() {
  if (SimpleIK* ik = lHandIK.get()) ik->SetEnabled(false);
  if (SimpleIK* ik = rHandIK.get()) ik->SetEnabled(false);
  if (Transform* aim = aimAnchor.get()) aim->gameObject().SetActive(false);
  AvatarRagdoll::OnDead();
}

}  // namespace game
