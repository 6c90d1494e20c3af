#include "game/bots/ArcherAim.hpp"

#include "engine/core/BlockPool.hpp"
#include "engine/core/Mathf.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Tweens.hpp"
#include "game/combat/Arrow.hpp"
#include "game/combat/AvatarArcher.hpp"
#include "game/combat/HandyMaths.hpp"

namespace game {

using engine::Vector2;

namespace {

Vector2 CenterOf(const Avatar& a) {
  const engine::Transform* c = a.CenterTransform();
  const engine::Vector3 p = c ? c->position() : a.transform().position();
  return {p.x, p.y};
}

// Where the nocked arrow leaves from once the bow points along dir: its offset from the bow's
// pivot, turned with the bow. The arrow sits well ahead of the archer's centre, and a slow arc
// solved from the centre would carry it over a near target.
Vector2 LaunchPoint(const AvatarArcher& a, Vector2 dir, Vector2 fallback) {
  const Arrow* arrow = a.CurrentArrow();
  const engine::Transform* pivot = a.aimAnchor.get();
  if (!arrow || !pivot) return fallback;
  const engine::Vector3 p = pivot->position(), q = arrow->transform().position();
  const Vector2 offset{q.x - p.x, q.y - p.y}, now = a.GetAimDir();
  // Turn the offset from the bow's present aim onto dir.
  const float c = Vector2::Dot(now, dir), s = now.x * dir.y - now.y * dir.x;
  return Vector2{p.x, p.y} + Vector2{offset.x * c - offset.y * s, offset.x * s + offset.y * c};
}

}  // namespace

float ArcherAim::DrawForceFactor(float spread) { return engine::Random::Range(1.0f - spread, 1.0f + spread); }

std::shared_ptr<ArcherAim> ArcherAim::Begin(AvatarArcher& shooter, const Avatar& target, float spread,
                                            float sweepSeconds) {
  // Pooled: a record per shot would otherwise cost a heap block every shot.
  auto aim = std::allocate_shared<ArcherAim>(engine::BlockPool::Allocator<ArcherAim>());
  aim->archer = &shooter;
  shooter.CreateArrow();
  const float angle = engine::Random::Range(kMinLaunchAngle, kMaxLaunchAngle);
  // A target out of reach at this angle gives a non-finite launch: its direction normalises to
  // zero and the arrow turns it into its own straight-up default.
  Vector2 v = HandyMaths::CalcBallisticVelocityVector2D(CenterOf(shooter), CenterOf(target), angle, 1.0f);
  // Solved again from where the arrow leaves along that first solution; the direction hardly
  // moves with the start, so once is enough.
  const Vector2 from = LaunchPoint(shooter, v.normalized(), CenterOf(shooter));
  v = HandyMaths::CalcBallisticVelocityVector2D(from, CenterOf(target), angle, 1.0f);
  aim->dir = v.normalized();
  aim->forceT = DrawForceFactor(spread);
  aim->fromDir = shooter.GetAimDir().normalized();
  shooter.SetMaxForce(v.magnitude());

  // The sweep reads its ends from the archer: a lone handle fits the callback's inline room. A
  // sweep still running from an earlier aim reads the new ends, which the new sweep (updated
  // after it) overwrites in every frame anyway.
  shooter.aimSweep = {aim->fromDir, aim->dir, aim->forceT};
  engine::Tweens::Value(0.0f, 1.0f, sweepSeconds, [archer = aim->archer](float t) {
    if (AvatarArcher* a = archer.get()) a->AimAt(Sweep(a->aimSweep.from, a->aimSweep.to, t), a->aimSweep.forceT);
  });
  return aim;
}

Vector2 ArcherAim::Sweep(Vector2 from, Vector2 to, float t) {
  t = engine::Mathf::Clamp(t, 0.0f, 1.0f);
  return from + (to - from) * t;
}

Vector2 ArcherAim::SweepDirection(float t) const { return Sweep(fromDir, dir, t); }

void ArcherAim::Release() const {
  AvatarArcher* a = archer.get();
  if (!a) return;
  // An arrow that could not be nocked leaves nothing to shoot (or only the last one, already
  // loosed, which must not score twice), but the arms still come down.
  if (a->HasArrow() && !a->CurrentArrow()->HasBeenShot()) {
    a->AimAt(dir, forceT);
    a->ShootArrow();
  }
  a->RestArms(true);
}

}  // namespace game
