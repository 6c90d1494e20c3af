#pragma once
// A value over time from keyframes, cubic Hermite between neighbouring keys. Before the first key
// the curve holds the first value, after the last the last value; one key is a constant and no
// keys read 0. Tangents are slopes (value per second); an infinite tangent on either side of a
// segment makes it a step that holds the left key's value. Keys stay sorted by time.
#include <initializer_list>
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  /// Keys with a non-finite time or value are dropped; a NaN tangent counts as 0.
  explicit AnimationCurve(std::vector<Keyframe> keys);
  AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

  /// A straight line through (t0, v0) and (t1, v1), flat beyond them.
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float value);
  /// Flat at both ends (a smooth step).
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  float Evaluate(float time) const;

  /// Inserts a key in time order; returns its index, or -1 if a key already sits at that time
  /// or the key is not finite.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
  void RemoveKey(int index);

  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
