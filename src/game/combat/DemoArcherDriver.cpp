/*
 * Plays an archer without input. Start prepares both avatars and launches one coroutine that
 * repeats nock, sweep, shoot, sometimes teleport, and pause. The coroutine ends for good once the
 * archer is dead or gone, or the target offers no aim point. The archer is fetched again after
 * each wait, because it may be destroyed while the coroutine is suspended.
 */
#include "game/combat/DemoArcherDriver.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "game/combat/Arrow.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "game/combat/AvatarArcher.hpp"
#include "game/combat/AvatarRagdoll.hpp"
#include "game/combat/HandyMaths.hpp"

namespace game {

using engine::Vector2;

void DemoArcherDriver::Fields(engine::FieldVisitor& v) {
  v("archer", archer);
  v("target", target);
  v("shotAngle", shotAngle);
  v("sweepFrom", sweepFrom);
  v("sweepTime", sweepTime);
  v("teleportDelay", teleportDelay);
  v("pause", pause);
  v("returnHome", returnHome);
  v("returnDelay", returnDelay);
}

void DemoArcherDriver::Start() {
  if (!archer) archer = gameObject().GetComponent<AvatarArcher>();
  if (!archer) return;
  archer->Init();
  if (archer->Torso()) home_ = archer->Torso()->transform().position();
  if (AvatarRagdoll* t = target.get()) t->Init();
  StartRoutine(ILoop());
}

// Null means there is no live target, which ends ILoop.
engine::Transform* DemoArcherDriver::AimPoint() const {
  AvatarRagdoll* t = target.get();
  if (!t || t->Dead()) return nullptr;
  return t->Torso() ? &t->Torso()->transform() : &t->transform();
}

engine::Routine DemoArcherDriver::ILoop() {
  while (true) {
    AvatarArcher* a = archer.get();
    if (!a || a->Dead()) co_return;
    a->RestArms(false);
    a->CreateArrow();
    Arrow* arrow = a->CurrentArrow();
    engine::Transform* goal = AimPoint();
    if (!arrow || !goal) co_return;

    // Sweep from below the solution up to it, re-solving each frame as the body sways.
    for (float t = 0.0f;; t += engine::Time::deltaTime()) {
      a = archer.get();
      goal = AimPoint();
      if (!a || !goal || !arrow->gameObject().activeInHierarchy()) co_return;
      const engine::Vector3 from = arrow->transform().position();
      const engine::Vector3 to = goal->position();
      Vector2 v = HandyMaths::CalcBallisticVelocityVector2D({from.x, from.y}, {to.x, to.y}, shotAngle, 1.0f);
      // If the solver gives no usable velocity, the aim falls back to 45 degrees up and to the
      // right.
      if (!std::isfinite(v.x) || !std::isfinite(v.y) || v.sqrMagnitude() <= 0.0f) v = {1.0f, 1.0f};
      const float k = sweepTime > 0.0f ? std::min(t / sweepTime, 1.0f) : 1.0f;
      // For a solution at 50 degrees and a sweepFrom of 35, the angle runs from 15 through 32.5 at
      // half time to 50.
      const float angle = std::atan2(v.y, v.x) - (1.0f - k) * sweepFrom * engine::Mathf::Deg2Rad;
      // The needed speed as a share of maxForce, capped at 1 for targets that ask for more.
      const float force = a->maxForce > 0.0f ? std::min(v.magnitude() / a->maxForce, 1.0f) : 0.0f;
      // The pull grows from 60 to 100 percent of the needed force, for instance from 0.3 to 0.5,
      // so the last step matches the solution.
      a->AimAt({std::cos(angle), std::sin(angle)}, force * (0.6f + 0.4f * k));
      a->SetPowerFillAmount(force);
      // Leaving before the wait looses the arrow in the same frame as the final aim; a sweepTime
      // of zero shoots at once.
      if (k >= 1.0f) break;
      co_await engine::NextFrame();
    }
    a->ShootArrow();
    ++shots_;

    if (shots_ % 2 == 0) {
      co_await engine::WaitSeconds(teleportDelay);
      a = archer.get();
      if (!a) co_return;
      if (a->CanTeleportToArrow()) {
        a->TeleportToArrow();
        ++teleports_;
        if (returnHome) {
          co_await engine::WaitSeconds(returnDelay);
          a = archer.get();
          if (!a || a->Dead()) co_return;
          a->TeleportTo(home_);
        }
      }
    }
    // With the defaults, a round that teleports and returns waits 0.45 + 2.4 + 1.6 = 4.45 seconds
    // after its shot, other odd-numbered rounds 1.6.
    co_await engine::WaitSeconds(pause);
  }
}

}  // namespace game
