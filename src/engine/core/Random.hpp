#pragma once
// The seedable random source of the run (PCG32: the same sequence on every platform).
// Float ranges include both bounds; integer ranges exclude the upper one.
#include <cstdint>

#include "engine/core/Vector.hpp"

namespace engine {

class RandomSource {
 public:
  explicit RandomSource(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint32_t NextUInt();
  /// In [0, 1], both ends included.
  float Value();
  float Range(float min, float max);
  /// In [min, max); min when the range is empty.
  int Range(int min, int max);
  Vector2 InsideUnitCircle();
  Vector2 OnUnitCircle();
  uint64_t state() const { return state_; }

 private:
  uint64_t state_ = 0, inc_ = 0;
};

/// The run's shared source; Engine seeds it from its options.
class Random {
 public:
  static RandomSource& Source() { return source_; }
  static void InitState(uint64_t seed) { source_.Seed(seed); }
  static float value() { return source_.Value(); }
  static float Range(float min, float max) { return source_.Range(min, max); }
  static int Range(int min, int max) { return source_.Range(min, max); }
  static Vector2 insideUnitCircle() { return source_.InsideUnitCircle(); }
  static Vector2 onUnitCircle() { return source_.OnUnitCircle(); }

 private:
  static inline RandomSource source_{1};
};

}  // namespace engine
