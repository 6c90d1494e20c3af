#pragma once
#include "engine/core/Component.hpp"

namespace game {

/// The game's time-scale switches. Slow motion runs while the finger is down aiming.
class TimeScaleManager : public engine::Component {
 public:
  ENGINE_COMPONENT(TimeScaleManager)

  static constexpr float kAimSlowMotion = 0.25f;

  /// 0.25 while active, 1 otherwise.
  static void SetAimSlowMotion(bool active);
  static void SetTimeScale(float scale);
};

}  // namespace game
