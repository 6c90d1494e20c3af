/*
 * Keeps keyframes sorted by time and interpolates between the two around a given time. The
 * constructor and AddKey let in only finite times and values and replace NaN tangents; Evaluate
 * counts on that order for its binary search. Keys sharing a time can come in through the
 * constructor, while AddKey refuses them.
 */
#include "engine/core/AnimationCurve.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool Usable(const Keyframe& k) { return std::isfinite(k.time) && std::isfinite(k.value); }

// Infinite tangents pass unchanged, because Evaluate reads them as steps.
Keyframe Clean(Keyframe k) {
  if (std::isnan(k.inTangent)) k.inTangent = 0;
  if (std::isnan(k.outTangent)) k.outTangent = 0;
  return k;
}

bool Earlier(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // Cleaned and sorted in place: curves are built when components wake, so no scratch storage.
  std::erase_if(keys_, [](const Keyframe& k) { return !Usable(k); });
  for (Keyframe& k : keys_) k = Clean(k);
  // Authored curves have a few keys, mostly in order: an insertion sort (stable) needs no buffer.
  if (keys_.size() > 32) {
    // Stability matters: among keys with equal times, the given order decides which value holds
    // after the jump.
    std::stable_sort(keys_.begin(), keys_.end(), Earlier);
    return;
  }
  for (size_t i = 1; i < keys_.size(); ++i)
    for (size_t j = i; j > 0 && Earlier(keys_[j], keys_[j - 1]); --j) std::swap(keys_[j], keys_[j - 1]);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // From (0, 0) to (2, 6) the slope is 3. Equal times would divide by zero, so they get a flat
  // slope.
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  const Keyframe& first = keys_.front();
  const Keyframe& last = keys_.back();
  // Past these two checks, time lies strictly between the first and last key, so the search below
  // always finds a key on both sides.
  if (std::isnan(time) || time <= first.time) return first.value;
  if (time >= last.time) return last.value;
  // First key strictly after `time`; keys sharing a time make a jump, the later one wins from then.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  float span = b.time - a.time;
  // Slopes per second become slopes per segment, as s runs from 0 to 1. An infinite one stays
  // infinite and selects the step.
  float m0 = a.outTangent * span, m1 = b.inTangent * span;
  if (!std::isfinite(m0) || !std::isfinite(m1)) return a.value;
  float s = (time - a.time) / span;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  // With flat keys (0, 0) and (2, 10), time 0.5 gives s = 0.25, h01 = 0.15625 and a result of
  // 1.5625.
  return h00 * a.value + h10 * m0 + h01 * b.value + h11 * m1;
}

int AnimationCurve::AddKey(const Keyframe& key) {
  if (!Usable(key)) return -1;
  auto at = std::lower_bound(keys_.begin(), keys_.end(), key, Earlier);
  if (at != keys_.end() && at->time == key.time) return -1;
  auto inserted = keys_.insert(at, Clean(key));
  return static_cast<int>(inserted - keys_.begin());
}

void AnimationCurve::RemoveKey(int index) {
  if (index >= 0 && index < length()) keys_.erase(keys_.begin() + index);
}

}  // namespace engine
