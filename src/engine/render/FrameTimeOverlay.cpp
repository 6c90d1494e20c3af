/*
 * Averages real frame times into a short text and draws it on a dark box. Sample updates the
 * average and, on a timer, the text; Draw only shows the stored text.
 */
#include "engine/render/FrameTimeOverlay.hpp"

#include <cmath>
#include <cstdio>

#include "engine/render/RenderBackend.hpp"

namespace engine {
namespace {
constexpr float kSmoothing = 0.1f;        // weight of the newest frame
constexpr float kRefreshSeconds = 0.25f;
}  // namespace

FrameTimeOverlay::FrameTimeOverlay() { Refresh(); }

void FrameTimeOverlay::Sample(float dt) {
  // The negated test also rejects NaN, so smoothed_ stays above zero for the division in Refresh.
  if (!(dt > 0.0f) || !std::isfinite(dt)) return;
  // One 50 ms frame after a steady 16.7 ms moves the average to 20 ms.
  smoothed_ += (dt - smoothed_) * kSmoothing;
  untilRefresh_ -= dt;
  if (untilRefresh_ <= 0.0f) {
    Refresh();
    // Set afresh, not added to, so a long frame causes one refresh.
    untilRefresh_ = kRefreshSeconds;
  }
}

void FrameTimeOverlay::Refresh() {
  std::snprintf(text_, sizeof(text_), "%.1f ms (%.0f fps)", static_cast<double>(smoothed_ * 1000.0f),
                static_cast<double>(1.0f / smoothed_));
}

void FrameTimeOverlay::Draw(RenderBackend& backend) {
  if (!visible) return;
  float scale = backend.PixelScale();
  TextFormat f;
  f.size = 15.0f * scale;
  f.bold = true;
  f.color = Color::white();
  f.hAlign = HAlign::Left;
  f.vAlign = VAlign::Top;
  float margin = 8.0f * scale, pad = 5.0f * scale;
  Vector2 size = backend.MeasureText(text_, f);
  Vector2 anchor{margin + pad, static_cast<float>(backend.Height()) - margin - pad};
  Vector2 boxSize = size + Vector2{pad * 2.0f, pad * 2.0f};
  // Centre of the box: y grows upward, so its top-left corner lands at (margin, Height - margin).
  backend.FillBox({anchor.x - pad + boxSize.x * 0.5f, anchor.y + pad - boxSize.y * 0.5f}, boxSize, 0.0f,
                  Color(0.0f, 0.0f, 0.0f, 0.6f));
  backend.DrawText(text_, anchor, f);
}

}  // namespace engine
