/*
 * Searches for launches by proposing them with algebra and then checking each against the physics
 * world. LaunchesThrough gives the arcs that would pass through AimPoint's target point if nothing
 * stood in the way, and TracePath flies each one in frame-sized steps to see what it really meets
 * first. SolveShot keeps the quickest hit, while SolveScout traces a high carrier flight and runs
 * SolveShot from points along it. Callers get the start, mask and step lengths from LaunchPoint
 * and FlightOf. No state is kept between calls, so each answer holds only for the moment it is
 * asked.
 */
#include "app/lib/AutoplayAim.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics2d/Collider2D.hpp"
#include "engine/physics2d/Physics2D.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "game/bots/Bot.hpp"
#include "game/combat/Arrow.hpp"
#include "game/combat/AvatarArcher.hpp"
#include "game/combat/AvatarRagdoll.hpp"
#include "game/combat/EventDispatcher.hpp"
#include "game/combat/HandyMaths.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/flow/TimeScaleManager.hpp"

namespace app::autoplay_aim {

using engine::Vector2;

namespace {

// Whose part a collider is, as the arrow tells: by its dispatcher only (a part without one is
// scenery to an arrow, and takes no damage).
game::Avatar* AvatarOf(const engine::Collider2D& c) {
  const auto* d = c.gameObject().GetComponent<game::EventDispatcher>();
  return d ? d->AttachedAvatar.get() : nullptr;
}

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// A hit this soon is taken without looking at weaker launches, which as a rule fly longer.
constexpr float kQuickFlight = 0.5f;

}  // namespace

PathEnd TracePath(Vector2 from, Vector2 velocity, const game::Avatar* shooter, const Flight& flight, float maxTime) {
  PathEnd end;
  end.point = from;
  // The negated comparisons also reject NaN. A refused path returns at its start with landed false
  // and no enemy, so callers read it as a miss.
  if (!Finite(from) || !Finite(velocity) || !(flight.step > 0.0f) || !(flight.speedModifier > 0.0f)) return end;
  Vector2 at = from;
  float t = 0.0f;
  // The floor on the first step keeps the loop moving when firstStep is zero; later steps use
  // flight.step, already checked to be positive.
  for (float step = std::max(flight.firstStep, 1e-4f); t < maxTime; step = flight.step) {
    step = std::min(step, maxTime - t);
    const float t2 = t + step;
    // Each position is computed from the launch, not from the previous one, so rounding does not
    // pile up. The modifier scales the time alone: the arc keeps its shape, which is why
    // LaunchesThrough needs no modifier, and end.time stays in unscaled flight seconds.
    const Vector2 next = game::HandyMaths::EvaluateBalisticPositionByTime2D(from, velocity, t2 * flight.speedModifier);
    const Vector2 seg = next - at;
    const float len = seg.magnitude();
    if (len > 0.0f) {
      const engine::RaycastHit2D hit = engine::Physics2D::Raycast(at, seg / len, len, flight.mask);
      if (const engine::Collider2D* c = hit.collider.get()) {
        game::Avatar* owner = AvatarOf(*c);
        // The null test on owner matters: with a null shooter, scenery, whose owner is null too,
        // would otherwise count as the shooter's own part and be flown through.
        if (!c->isTrigger() && !(owner && owner == shooter)) {
          end.landed = true;
          end.point = hit.point;
          // Hit time is interpolated within the step: a hit halfway along a 0.02 s step that began
          // at 0.50 gives 0.51.
          end.time = t + step * std::clamp(hit.distance / len, 0.0f, 1.0f);
          // A dead avatar still stops the arrow but is not reported, so its body acts as an
          // obstacle.
          end.enemy = owner && !owner->Dead() ? owner : nullptr;
          return end;
        }
      }
    }
    at = next;
    t = t2;
    end.point = at;
    end.time = t;
  }
  return end;
}

Vector2 AimPoint(const game::Avatar& target) {
  if (const auto* ragdoll = dynamic_cast<const game::AvatarRagdoll*>(&target))
    if (const engine::Rigidbody2D* torso = ragdoll->Torso()) return torso->position();
  const engine::Transform* t = target.CenterTransform() ? target.CenterTransform() : &target.transform();
  const engine::Vector3 p = t->position();
  return {p.x, p.y};
}

int LaunchesThrough(Vector2 from, Vector2 to, float speed, Vector2 out[2]) {
  const Vector2 d = to - from;
  const float g = -game::HandyMaths::Gravity2D().y;
  if (!(speed > 0.0f) || d.sqrMagnitude() == 0.0f) return 0;
  if (!(g > 0.0f)) {
    out[0] = d.normalized() * speed;
    return 1;
  }
  const float s2 = speed * speed;
  // Discriminant of the quadratic in the launch angle's tangent; negative means out of reach. With
  // speed 10, g 10 and d (5, 0): s2 is 100, disc 7500, r about 86.6, so the roots 13.4 and 186.6
  // over g * d.x = 50 give 15 and 75 degrees.
  const float disc = s2 * s2 - g * (g * d.x * d.x + 2.0f * d.y * s2);
  if (!(disc >= 0.0f)) return 0;
  const float r = std::sqrt(disc);
  // atan2 keeps the side of the target and allows launches below the horizon.
  int n = 0;
  for (float root : {s2 - r, s2 + r}) {
    const float a = std::atan2(root, g * d.x);
    out[n++] = Vector2(std::cos(a), std::sin(a)) * speed;
    // At the very limit of reach both arcs are the same, so one launch is returned.
    if (r == 0.0f) break;
  }
  return n;
}

std::optional<Shot> SolveShot(Vector2 from, float maxForce, const game::Avatar& target, const game::Avatar* shooter,
                              const Flight& flight, float minForceT) {
  if (!(maxForce > 0.0f) || !Finite(from)) return std::nullopt;
  const Vector2 aim = AimPoint(target);
  // The quickest hit wins: the shorter the flight, the less the target moves meanwhile. Every
  // power from strong to weak, each with its low and its high arc.
  std::optional<Shot> best;
  for (float forceT = kMaxForceT; forceT >= minForceT; forceT -= 0.05f) {
    Vector2 launches[2];
    const int n = LaunchesThrough(from, aim, forceT * maxForce, launches);
    for (int i = 0; i < n; ++i) {
      // The best time so far caps the trace, so a slower candidate is dropped without flying its
      // whole path.
      const float limit = best ? best->flightTime : kMaxFlight;
      const PathEnd end = TracePath(from, launches[i], shooter, flight, limit);
      // The enemy met may be another one than target, and it counts as well. On equal times the
      // earlier candidate stays, which is the stronger power or the lower arc.
      if (end.enemy && (!best || end.time < best->flightTime)) best = Shot{launches[i], forceT, end.time, end.enemy};
    }
    if (best && best->flightTime < kQuickFlight) break;
  }
  return best;
}

std::optional<Scout> SolveScout(Vector2 from, float maxForce, const game::Avatar& target, const game::Avatar* shooter,
                                const Flight& flight, float minLead, float minForceT) {
  if (!(maxForce > 0.0f) || !Finite(from)) return std::nullopt;
  const Vector2 aim = AimPoint(target);
  const float side = aim.x >= from.x ? 1.0f : -1.0f;
  // High arcs towards the target: the arrow climbs over what blocks the straight shots.
  for (float elevation : {65.0f, 50.0f, 35.0f, 75.0f, 20.0f}) {
    const float rad = elevation * engine::Mathf::Deg2Rad;
    const Vector2 dir{side * std::cos(rad), std::sin(rad)};
    for (float forceT : {0.95f, 0.8f, 0.65f, 0.5f}) {
      if (forceT < minForceT) continue;
      const Vector2 v = dir * (forceT * maxForce);
      const PathEnd end = TracePath(from, v, shooter, flight);
      if (!end.landed) continue;  // it must come down inside the level
      // Samples the flight every 0.15 s from 0.3 s on, while more than minLead remains. A 1.0 s
      // flight with a 0.3 s lead is tried at 0.3, 0.45 and 0.6. The first point with a hit is
      // returned, so the order of elevations and powers sets the preference, not the quickest
      // result.
      for (float t = 0.3f; t < end.time - minLead; t += 0.15f) {
        const Vector2 p = game::HandyMaths::EvaluateBalisticPositionByTime2D(from, v, t * flight.speedModifier);
        if (SolveShot(p, maxForce, target, shooter, flight, minForceT)) return Scout{Shot{v, forceT, end.time, end.enemy}, t};
      }
    }
  }
  return std::nullopt;
}

Vector2 LaunchPoint(const game::AvatarArcher& archer) {
  engine::Vector3 p = archer.transform().position();
  if (const game::Arrow* a = archer.CurrentArrow(); a && !a->IsFlying())
    p = a->transform().position();
  else if (const engine::Transform* pivot = archer.aimAnchor.get())
    p = pivot->position();
  return {p.x, p.y};
}

Flight FlightOf(const game::AvatarArcher& archer) {
  Flight f;
  if (const game::Arrow* a = archer.CurrentArrow()) {
    f.mask = a->raycastLayer.Value();
    f.speedModifier = a->travelSpeedModifier;
  }
  const float dt = engine::Time::unscaledDeltaTime();
  // A zero frame time falls back to 1/60 s, because TracePath refuses a step that is not positive.
  f.step = dt > 0.0f ? std::min(dt, engine::Time::maximumDeltaTime()) : 1.0f / 60.0f;
  f.firstStep = f.step * game::TimeScaleManager::kAimSlowMotion;
  return f;
}

std::vector<game::Avatar*> LivingEnemies(const game::LevelManager& level, Vector2 from) {
  std::vector<game::Avatar*> out;
  for (const engine::Ref<game::Bot>& bot : level.enemies)
    if (bot && bot->avatar && !bot->avatar->Dead()) out.push_back(bot->avatar.get());
  // Squared distances sort the same as real ones and save the root; the stable sort keeps the
  // level's own order among equals.
  std::stable_sort(out.begin(), out.end(), [from](game::Avatar* a, game::Avatar* b) {
    return (AimPoint(*a) - from).sqrMagnitude() < (AimPoint(*b) - from).sqrMagnitude();
  });
  return out;
}

}  // namespace app::autoplay_aim
