/*
 * Builds its scale curves from keys on waking, then advances one clock each frame and writes the
 * local scale from either the uniform curve or the three axis curves. All four are built, so
 * splitAxis can change during play.
 */
#include "game/decor/ScaleAnimation.hpp"

#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

namespace game {

void ScaleAnimation::Fields(engine::FieldVisitor& v) {
  v("splitAxis", splitAxis);
  v("ScaleCurve", ScaleCurve);
  v("xScaleCurve", xScaleCurve);
  v("yScaleCurve", yScaleCurve);
  v("zScaleCurve", zScaleCurve);
  v("speed", speed);
  v("t", t);
  v("loop", loop);
}

void ScaleAnimation::Awake() {
  uniform_ = engine::CurveFromKeys(ScaleCurve);
  x_ = engine::CurveFromKeys(xScaleCurve);
  y_ = engine::CurveFromKeys(yScaleCurve);
  z_ = engine::CurveFromKeys(zScaleCurve);
}

float ScaleAnimation::CurveTime(const engine::AnimationCurve& c) const {
  if (!loop || c.length() < 2) return t;
  const float start = c.keys().front().time, span = c.keys().back().time - start;
  // Each curve wraps over its own span, so axes of different length drift apart. With keys from 0
  // to 2, t = 5 reads the curve at 1.
  return span > 0.0f ? start + std::fmod(std::fmod(t - start, span) + span, span) : t;
}

void ScaleAnimation::Update() {
  t += engine::Time::deltaTime() * speed;
  if (splitAxis) {
    transform().SetLocalScale({x_.Evaluate(CurveTime(x_)), y_.Evaluate(CurveTime(y_)), z_.Evaluate(CurveTime(z_))});
  } else {
    const float s = uniform_.Evaluate(CurveTime(uniform_));
    transform().SetLocalScale({s, s, s});
  }
}

}  // namespace game
