#include "game/bots/ArcherAim.hpp"

#include "engine/core/Mathf.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Tweens.hpp"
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

}  // namespace

float ArcherAim::DrawForceFactor(float spread) { return engine::Random::Range(1.0f - spread, 1.0f + spread); }

std::shared_ptr<ArcherAim> ArcherAim::Begin(AvatarArcher& shooter, const Avatar& target, float spread,
                                            float sweepSeconds) {
  auto aim = std::make_shared<ArcherAim>();
  aim->archer = &shooter;
  shooter.CreateArrow();
  const float angle = engine::Random::Range(kMinLaunchAngle, kMaxLaunchAngle);
  // A target out of reach at this angle gives a non-finite launch: its direction normalises to
  // zero and the arrow turns it into its own straight-up default.
  const Vector2 v = HandyMaths::CalcBallisticVelocityVector2D(CenterOf(shooter), CenterOf(target), angle, 1.0f);
  aim->dir = v.normalized();
  aim->forceT = DrawForceFactor(spread);
  aim->fromDir = shooter.GetAimDir().normalized();
  shooter.SetMaxForce(v.magnitude());

  std::shared_ptr<const ArcherAim> shared = aim;
  engine::Tweens::Value(0.0f, 1.0f, sweepSeconds, [shared](float t) {
    if (AvatarArcher* a = shared->archer.get()) a->AimAt(shared->SweepDirection(t), shared->forceT);
  });
  return aim;
}

Vector2 ArcherAim::SweepDirection(float t) const {
  t = engine::Mathf::Clamp(t, 0.0f, 1.0f);
  return fromDir + (dir - fromDir) * t;
}

void ArcherAim::Release() const {
  AvatarArcher* a = archer.get();
  if (!a || !a->HasArrow()) return;
  a->AimAt(dir, forceT);
  a->ShootArrow();
  a->RestArms(true);
}

}  // namespace game
