#pragma once
// Authorable keyframes for a curve field: files list keys, code uses the AnimationCurve built
// from them (components rebuild it when they wake, if keys were given).
#include <vector>

#include "engine/core/AnimationCurve.hpp"
#include "engine/core/Fields.hpp"

namespace engine {

struct CurveKey {
  float time = 0, value = 0, inTangent = 0, outTangent = 0;
  void Fields(FieldVisitor& v) {
    v("time", time);
    v("value", value);
    v("inTangent", inTangent);
    v("outTangent", outTangent);
  }
};

inline AnimationCurve CurveFromKeys(const std::vector<CurveKey>& keys) {
  std::vector<Keyframe> frames;
  frames.reserve(keys.size());
  for (const CurveKey& k : keys) frames.push_back({k.time, k.value, k.inTangent, k.outTangent});
  return AnimationCurve(std::move(frames));
}

/// Whether curve holds exactly these keys (so a rebuild from them would change nothing).
inline bool CurveHoldsKeys(const AnimationCurve& curve, const std::vector<CurveKey>& keys) {
  const std::vector<Keyframe>& held = curve.keys();
  if (held.size() != keys.size()) return false;
  for (size_t i = 0; i < keys.size(); ++i) {
    const Keyframe& h = held[i];
    const CurveKey& k = keys[i];
    if (h.time != k.time || h.value != k.value || h.inTangent != k.inTangent || h.outTangent != k.outTangent) return false;
  }
  return true;
}

}  // namespace engine
