#pragma once
// A small readout of the frame time in the top-left corner: the real frame time smoothed over
// recent frames, in milliseconds and frames per second. The text changes four times a second,
// so it stays readable and does not make a new text texture every frame.
#include "engine/core/Vector.hpp"

namespace engine {

class RenderBackend;

class FrameTimeOverlay {
 public:
  FrameTimeOverlay();

  bool visible = false;
  void Toggle() { visible = !visible; }

  /// Feeds one frame's real duration (seconds); bad values are ignored.
  void Sample(float unscaledDt);
  void Draw(RenderBackend& backend);

  /// Smoothed frame time, seconds.
  float smoothedDelta() const { return smoothed_; }
  const char* text() const { return text_; }

 private:
  void Refresh();

  float smoothed_ = 1.0f / 60.0f;
  float untilRefresh_ = 0.0f;
  char text_[48] = {};
};

}  // namespace engine
