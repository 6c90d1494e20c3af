#pragma once
// A square RGBA canvas for the game's generated icons, painted back to front. Shapes are given
// as signed distances in pixels (negative inside, rows from the top); one pixel of smooth edge.
#include <cstdint>
#include <vector>

#include "engine/core/Mathf.hpp"
#include "engine/core/Vector.hpp"

namespace game {

class IconCanvas {
 public:
  explicit IconCanvas(int side) : side_(side), px_(static_cast<size_t>(side) * static_cast<size_t>(side) * 4, 0) {}

  template <class Sdf>
  void Fill(Sdf sdf, engine::Color c) {
    for (int y = 0; y < side_; ++y)
      for (int x = 0; x < side_; ++x) {
        const float cover = engine::Mathf::Clamp01(0.5f - sdf(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
        if (cover > 0.0f) Blend(x, y, c, cover);
      }
  }
  int side() const { return side_; }
  const std::vector<uint8_t>& pixels() const { return px_; }

 private:
  void Blend(int x, int y, engine::Color c, float cover);

  int side_;
  std::vector<uint8_t> px_;
};

namespace sdf {
float Circle(float x, float y, float cx, float cy, float r);
/// An axis-aligned box of half sizes (hw, hh).
float Box(float x, float y, float cx, float cy, float hw, float hh);
}  // namespace sdf

}  // namespace game
