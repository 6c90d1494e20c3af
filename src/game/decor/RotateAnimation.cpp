/*
 * Builds three angle curves from their keys on waking, then advances one shared clock each frame
 * and reads every curve at its own wrapped time. Key edits after Awake don't reach the curves.
 */
#include "game/decor/RotateAnimation.hpp"

#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

namespace game {

void RotateAnimation::Fields(engine::FieldVisitor& v) {
  v("xRotation", xRotation);
  v("yRotation", yRotation);
  v("zRotation", zRotation);
  v("speed", speed);
  v("t", t);
  v("loop", loop);
}

void RotateAnimation::Awake() {
  x_ = engine::CurveFromKeys(xRotation);
  y_ = engine::CurveFromKeys(yRotation);
  z_ = engine::CurveFromKeys(zRotation);
}

float RotateAnimation::CurveTime(const engine::AnimationCurve& c) const {
  if (!loop || c.length() < 2) return t;
  const float start = c.keys().front().time, span = c.keys().back().time - start;
  // The second fmod handles a clock before the first key: with keys from 1 to 3 and t = 0.5, -0.5
  // becomes 1.5 and the result is 2.5.
  return span > 0.0f ? start + std::fmod(std::fmod(t - start, span) + span, span) : t;
}

void RotateAnimation::Update() {
  t += engine::Time::deltaTime() * speed;
  transform().SetRotation(
      engine::Quaternion::Euler(x_.Evaluate(CurveTime(x_)), y_.Evaluate(CurveTime(y_)), z_.Evaluate(CurveTime(z_))));
}

}  // namespace game
