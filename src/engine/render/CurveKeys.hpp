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

}  // namespace engine
