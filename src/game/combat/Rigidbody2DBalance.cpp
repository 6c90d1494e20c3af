/*
 * Computes a new body rotation in FixedUpdate from the resting angle, or from a temporary
 * override. Update runs the two timers down per frame, while the physics step only reads them.
 * Other code steers the balance by setting those timers through the ForSeconds methods, and the
 * pause wins over an override.
 */
#include "game/combat/Rigidbody2DBalance.hpp"

#include <cmath>

#include "engine/core/Mathf.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"

namespace game {

using engine::Mathf::Clamp;

float Rigidbody2DBalance::ShortestTurn(float target, float current) {
  float d = target - current;
  // Subtracting whole turns brings the difference into one circle, and the upper half becomes a
  // negative turn. Target 10 from 350: -340 becomes 20. Target 350 from 10: 340 becomes -20.
  float a = Clamp(d - std::floor(d / 360.0f) * 360.0f, 0.0f, 360.0f);
  return a > 180.0f ? a - 360.0f : a;
}

float Rigidbody2DBalance::NextRotation(float current, float fixedStep) const {
  if (innactiveTimer > 0.0f) return current;
  bool overriding = overrideTimer > 0.0f;
  float target = overriding ? overrideAngle : restingAngle;
  float strength = overriding ? overrideForce : force;
  // The clamp prevents overshoot: a force of 75 with a 0.02 s step gives 1.5, cut to 1, so the
  // whole turn is made in one step; a force of 10 gives 0.2 of it.
  float k = Clamp(strength * fixedStep, 0.0f, 1.0f);
  // The result isn't wrapped, so a body that has spun past a full circle isn't unwound: from 730
  // to a target of 0 it goes to 720.
  return current + k * ShortestTurn(target, current);
}

void Rigidbody2DBalance::DeactivateBalacenceForSeconds(float seconds) {
  // A shorter request can't cut a running pause short.
  innactiveTimer = engine::Mathf::Max(innactiveTimer, seconds);
}

void Rigidbody2DBalance::OverrideAngleAndForceForSeconds(float time, float angle, float newForce) {
  // Unlike the pause, a new override replaces the remaining time, even with a shorter one.
  overrideTimer = time;
  overrideAngle = angle;
  if (newForce > 0.0f) overrideForce = newForce;
}

void Rigidbody2DBalance::_SCARA() {
  float z = transform().eulerAngles().z;
  restingAngle = z >= 360.0f ? 0.0f : z;
}

void Rigidbody2DBalance::Fields(engine::FieldVisitor& v) {
  v("restingAngle", restingAngle);
  v("force", force);
  v("innactiveTimer", innactiveTimer);
  v("overrideTimer", overrideTimer);
  v("overrideAngle", overrideAngle);
  v("overrideForce", overrideForce);
}

void Rigidbody2DBalance::Start() { body_ = gameObject().GetComponent<engine::Rigidbody2D>(); }

void Rigidbody2DBalance::FixedUpdate() {
  engine::Rigidbody2D* b = body_.get();
  // While paused, no MoveRotation is issued at all, which leaves the turning to physics.
  if (!b || innactiveTimer > 0.0f) return;
  float r = b->rotation();
  b->MoveRotation(NextRotation(r, engine::Time::fixedDeltaTime()));
}

void Rigidbody2DBalance::Update() {
  float dt = engine::Time::deltaTime();
  innactiveTimer -= dt;
  overrideTimer -= dt;
}

}  // namespace game
