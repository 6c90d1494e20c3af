/*
 * Turns linear progress into eased progress, and ease types into names and back. Evaluate settles
 * both ends and NaN itself, so Raw sees only values strictly between 0 and 1. Each Out curve is
 * its In curve turned round, 1 - In(1 - t), and each InOut curve joins two half-height pieces at t
 * = 0.5. Name and FromName share one table indexed by enumerator value.
 */
#include "engine/core/Ease.hpp"

#include <cmath>

#include "engine/core/Mathf.hpp"

namespace engine::Ease {
namespace {

constexpr float kHalfPi = Mathf::PI * 0.5f;
constexpr float kTwoPi = Mathf::PI * 2.0f;

float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Decaying sine that starts flat at t = 0 and ends at 1 after the last swing.
float InElastic(float t, float amplitude, float period) {
  // asin needs an argument of at most 1, so smaller amplitudes are raised. The shift s then makes
  // the curve end at 1 whatever the amplitude; amplitude 1 with period 0.3 gives s = 0.075.
  float a = amplitude < 1.0f ? 1.0f : amplitude;
  float s = period / kTwoPi * std::asin(1.0f / a);
  float u = t - 1.0f;
  return -(a * std::exp2(10.0f * u) * std::sin((u - s) * kTwoPi / period));
}

float OutElastic(float t, float amplitude, float period) { return 1.0f - InElastic(1.0f - t, amplitude, period); }

float Raw(EaseType type, float t, const EaseParams& p) {
  switch (type) {
    case EaseType::Linear: return t;
    case EaseType::InSine: return 1.0f - std::cos(t * kHalfPi);
    case EaseType::OutSine: return std::sin(t * kHalfPi);
    case EaseType::InOutSine: return -0.5f * (std::cos(Mathf::PI * t) - 1.0f);
    case EaseType::InQuad: return t * t;
    case EaseType::OutQuad: return t * (2.0f - t);
    case EaseType::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case EaseType::InCubic: return t * t * t;
    case EaseType::OutCubic: { float u = 1.0f - t; return 1.0f - u * u * u; }
    case EaseType::InOutCubic: {
      // The factor makes both halves meet at 0.5: 4 * 0.125 here, and likewise 8 and 16 for the
      // next two powers.
      if (t < 0.5f) return 4.0f * t * t * t;
      float u = 1.0f - t;
      return 1.0f - 4.0f * u * u * u;
    }
    case EaseType::InQuart: return t * t * t * t;
    case EaseType::OutQuart: { float u = 1.0f - t; return 1.0f - u * u * u * u; }
    case EaseType::InOutQuart: {
      if (t < 0.5f) return 8.0f * t * t * t * t;
      float u = 1.0f - t;
      return 1.0f - 8.0f * u * u * u * u;
    }
    case EaseType::InQuint: return t * t * t * t * t;
    case EaseType::OutQuint: { float u = 1.0f - t; return 1.0f - u * u * u * u * u; }
    case EaseType::InOutQuint: {
      if (t < 0.5f) return 16.0f * t * t * t * t * t;
      float u = 1.0f - t;
      return 1.0f - 16.0f * u * u * u * u * u;
    }
    // The exponential eases never quite reach their far end, so the endpoints are pinned by Evaluate.
    case EaseType::InExpo: return std::exp2(10.0f * (t - 1.0f));
    case EaseType::OutExpo: return 1.0f - std::exp2(-10.0f * t);
    case EaseType::InOutExpo:
      return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f) : 1.0f - 0.5f * std::exp2(-20.0f * t + 10.0f);
    // Max keeps the argument from going negative, where sqrt would return NaN.
    case EaseType::InCirc: return 1.0f - std::sqrt(Mathf::Max(0.0f, 1.0f - t * t));
    case EaseType::OutCirc: { float u = t - 1.0f; return std::sqrt(Mathf::Max(0.0f, 1.0f - u * u)); }
    case EaseType::InOutCirc: {
      if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(Mathf::Max(0.0f, 1.0f - 4.0f * t * t)));
      float u = 2.0f * t - 2.0f;
      return 0.5f * (std::sqrt(Mathf::Max(0.0f, 1.0f - u * u)) + 1.0f);
    }
    // A period that is not positive picks the default, which also keeps InElastic from dividing by
    // zero.
    case EaseType::InElastic: return InElastic(t, p.amplitude, p.period > 0.0f ? p.period : 0.3f);
    case EaseType::OutElastic: return OutElastic(t, p.amplitude, p.period > 0.0f ? p.period : 0.3f);
    case EaseType::InOutElastic: {
      // Each half is a full In or Out curve squeezed into half the time; the period is per half.
      float period = p.period > 0.0f ? p.period : 0.45f;
      if (t < 0.5f) return 0.5f * InElastic(2.0f * t, p.amplitude, period);
      return 0.5f + 0.5f * OutElastic(2.0f * t - 1.0f, p.amplitude, period);
    }
    // Negative while t < s / (s + 1), about 0.63 by default: t = 0.4 gives 0.16 * (1.081 - 1.702),
    // about -0.099.
    case EaseType::InBack: { float s = p.overshoot; return t * t * ((s + 1.0f) * t - s); }
    case EaseType::OutBack: {
      float s = p.overshoot, u = t - 1.0f;
      return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    case EaseType::InOutBack: {
      // Each half is drawn at half height, so the overshoot is raised to keep the default pull
      // near 10%.
      float s = p.overshoot * 1.525f;
      if (t < 0.5f) { float u = 2.0f * t; return 0.5f * u * u * ((s + 1.0f) * u - s); }
      float u = 2.0f * t - 2.0f;
      return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
    }
    case EaseType::InBounce: return 1.0f - OutBounce(1.0f - t);
    case EaseType::OutBounce: return OutBounce(t);
    case EaseType::InOutBounce:
      // The first half is the mirrored bounce at double speed: t = 0.25 gives 0.5 * (1 - 0.766),
      // about 0.117.
      return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t)) : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
  }
  // Reached only by values outside the enumerators, which ease linearly, in line with the fallback
  // in Name.
  return t;
}

}  // namespace

float Evaluate(EaseType type, float t, const EaseParams& params) {
  if (!(t > 0.0f)) return 0.0f;  // also catches NaN
  if (t >= 1.0f) return 1.0f;
  return Raw(type, t, params);
}

std::string_view Name(EaseType type) {
  auto i = static_cast<int>(type);
  return i >= 0 && i < kEaseTypeCount ? EnumNames<EaseType>::names[i] : EnumNames<EaseType>::names[0];
}

std::optional<EaseType> FromName(std::string_view name) {
  // The index is cast straight to the type, so the table must stay in enumerator order.
  for (int i = 0; i < kEaseTypeCount; ++i)
    if (EnumNames<EaseType>::names[i] == name) return static_cast<EaseType>(i);
  return std::nullopt;
}

}  // namespace engine::Ease
