#pragma once
// Frame time as the engine sees it. Written by the Engine only; read by everyone.
// Scaled values follow timeScale; unscaled ones follow the real frame time.
#include <cstdint>

namespace engine {

namespace detail {
struct TimeState {
  float deltaTime = 0, unscaledDeltaTime = 0, fixedDeltaTime = 0.02f, timeScale = 1;
  float maximumDeltaTime = 0.3333333f, fixedStepFraction = 0;
  double time = 0, fixedTime = 0, unscaledTime = 0;
  uint64_t frameCount = 0, fixedStepCount = 0;
  bool inFixedStep = false;
  int targetFrameRate = 60;
};
}  // namespace detail

class Time {
 public:
  /// Scaled seconds of this frame; inside a fixed step, the fixed step.
  static float deltaTime() { return s_.inFixedStep ? s_.fixedDeltaTime : s_.deltaTime; }
  static float unscaledDeltaTime() { return s_.unscaledDeltaTime; }
  static float fixedDeltaTime() { return s_.fixedDeltaTime; }
  static float timeScale() { return s_.timeScale; }
  /// Scaled seconds since start (fixed time while inside a fixed step).
  static float time() { return static_cast<float>(s_.inFixedStep ? s_.fixedTime : s_.time); }
  static double timeAsDouble() { return s_.inFixedStep ? s_.fixedTime : s_.time; }
  static float fixedTime() { return static_cast<float>(s_.fixedTime); }
  static float unscaledTime() { return static_cast<float>(s_.unscaledTime); }
  static double unscaledTimeAsDouble() { return s_.unscaledTime; }
  static float realtimeSinceStartup() { return static_cast<float>(s_.unscaledTime); }
  static uint64_t frameCount() { return s_.frameCount; }
  static uint64_t fixedStepCount() { return s_.fixedStepCount; }
  static bool inFixedTimeStep() { return s_.inFixedStep; }
  static float maximumDeltaTime() { return s_.maximumDeltaTime; }
  static int targetFrameRate() { return s_.targetFrameRate; }
  /// Fraction of a fixed step the render pose lies beyond the last physics step, 0..1.
  static float fixedStepFraction() { return s_.fixedStepFraction; }

  static void SetTimeScale(float scale) { s_.timeScale = scale < 0.0f ? 0.0f : scale; }
  static void SetFixedDeltaTime(float dt) { s_.fixedDeltaTime = dt > 0.0001f ? dt : 0.0001f; }
  static void SetTargetFrameRate(int fps) { s_.targetFrameRate = fps; }

 private:
  friend class Engine;
  using State = detail::TimeState;
  static inline State s_{};
};

}  // namespace engine
