#pragma once
// Axis-aligned rectangle in the engine's screen convention: (x, y) is the bottom-left corner,
// y up. Used for screen rectangles in pixels and for texture uv rectangles in 0..1.
#include "engine/core/Vector.hpp"

namespace engine {

struct RectF {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 min() const { return {x, y}; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  constexpr bool operator==(const RectF&) const = default;
};

}  // namespace engine
