/*
 * Every draw here is built on NextUInt, which advances the state by one step, so a seed repeats
 * its results only when the calls come in the same order.
 */
#include "engine/core/Random.hpp"

#include <cmath>

namespace engine {

void RandomSource::Seed(uint64_t seed) {
  state_ = 0;
  inc_ = (seed << 1u) | 1u;
  NextUInt();
  state_ += 0x853c49e6748fea9bULL ^ seed;
  NextUInt();
}

uint32_t RandomSource::NextUInt() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float RandomSource::Value() {
  // 24 random bits over 2^24 - 1 steps: 0 and 1 are both reachable.
  return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float RandomSource::Range(float min, float max) { return min + (max - min) * Value(); }

int RandomSource::Range(int min, int max) {
  if (max <= min) return min;
  // Subtracts in 64 bits because max - min can overflow an int. For a span of 10 the limit below
  // is 4294967290, a multiple of 10, and draws from there up are repeated.
  auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
  // Rejection keeps every value equally likely.
  uint32_t limit = UINT32_MAX - UINT32_MAX % span;
  uint32_t r;
  do r = NextUInt();
  while (r >= limit);
  return static_cast<int>(min + static_cast<int64_t>(r % span));
}

Vector2 RandomSource::InsideUnitCircle() {
  float a = Range(0.0f, 2.0f * Mathf::PI);
  // The square root spreads points evenly by area: a draw of 0.25 gives radius 0.5, whose disc
  // holds a quarter of the area.
  float r = std::sqrt(Value());
  return {std::cos(a) * r, std::sin(a) * r};
}

Vector2 RandomSource::OnUnitCircle() {
  float a = Range(0.0f, 2.0f * Mathf::PI);
  return {std::cos(a), std::sin(a)};
}

}  // namespace engine
