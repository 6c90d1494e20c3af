#pragma once
// Easing functions: map linear progress t in [0, 1] to eased progress. Every ease returns exactly 0
// at t <= 0 and exactly 1 at t >= 1; Back and Elastic leave [0, 1] in between (overshoot).
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

/// Order is part of the file format (scene files may store the index); append only.
enum class EaseType : uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};
inline constexpr int kEaseTypeCount = static_cast<int>(EaseType::InOutBounce) + 1;

/// Shape parameters of Back and Elastic; the other eases ignore them.
struct EaseParams {
  /// Back: how far the curve pulls beyond its ends (1.70158 gives a 10% overshoot).
  float overshoot = 1.70158f;
  /// Elastic: peak height; values below 1 count as 1.
  float amplitude = 1.0f;
  /// Elastic: oscillation period as a fraction of the duration; 0 picks 0.3 (In/Out) or 0.45 (InOut).
  float period = 0.0f;
};

namespace Ease {

/// What a new tween uses until SetEase says otherwise.
inline constexpr EaseType kDefault = EaseType::OutQuad;

float Evaluate(EaseType type, float t, const EaseParams& params);
inline float Evaluate(EaseType type, float t) { return Evaluate(type, t, EaseParams{}); }

/// The enumerator's name ("OutQuad"); "Linear" for values out of range.
std::string_view Name(EaseType type);
/// Inverse of Name, case-sensitive; empty for an unknown name.
std::optional<EaseType> FromName(std::string_view name);

}  // namespace Ease

// Lets the field system read and write eases by name in scene and template files.
template <class E>
struct EnumNames;
template <>
struct EnumNames<EaseType> {
  static constexpr std::string_view names[] = {
      "Linear",
      "InSine", "OutSine", "InOutSine",
      "InQuad", "OutQuad", "InOutQuad",
      "InCubic", "OutCubic", "InOutCubic",
      "InQuart", "OutQuart", "InOutQuart",
      "InQuint", "OutQuint", "InOutQuint",
      "InExpo", "OutExpo", "InOutExpo",
      "InCirc", "OutCirc", "InOutCirc",
      "InElastic", "OutElastic", "InOutElastic",
      "InBack", "OutBack", "InOutBack",
      "InBounce", "OutBounce", "InOutBounce",
  };
};
static_assert(sizeof(EnumNames<EaseType>::names) / sizeof(std::string_view) == kEaseTypeCount);

}  // namespace engine
