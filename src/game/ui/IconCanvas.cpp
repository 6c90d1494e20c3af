/*
 * Gives the icon canvas its per-pixel compositing and the distance formulas whose results Fill
 * turns into coverage.
 */
#include "game/ui/IconCanvas.hpp"

#include <algorithm>
#include <cmath>

namespace game {

void IconCanvas::Blend(int x, int y, engine::Color c, float cover) {
  uint8_t* p = &px_[(static_cast<size_t>(y) * static_cast<size_t>(side_) + static_cast<size_t>(x)) * 4];
  // Source-over with straight alpha: colours are weighted by alpha, then divided by the result's
  // alpha.
  const float a = c.a * cover, keep = 1.0f - a;
  const float outA = a + p[3] / 255.0f * keep;
  auto mix = [&](int i, float v) {
    const float dst = p[i] / 255.0f * (p[3] / 255.0f) * keep;
    p[i] = static_cast<uint8_t>(std::lround(outA > 0.0f ? (v * a + dst) / outA * 255.0f : 0.0f));
  };
  mix(0, c.r), mix(1, c.g), mix(2, c.b);
  // Alpha goes last, because mix still reads the old p[3] as the destination's weight.
  p[3] = static_cast<uint8_t>(std::lround(outA * 255.0f));
}

namespace sdf {

float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

float Box(float x, float y, float cx, float cy, float hw, float hh) {
  const float dx = std::abs(x - cx) - hw, dy = std::abs(y - cy) - hh;
  // The first term measures from outside, the second gives the negative depth inside.
  return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f);
}

}  // namespace sdf
}  // namespace game
