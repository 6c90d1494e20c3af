#pragma once
// Triangle lists as the backends consume them. Positions are screen pixels, origin bottom-left,
// y up; the SDL backends flip y once when they submit.
#include <cstdint>
#include <vector>

#include "engine/core/Vector.hpp"

namespace engine {

/// 8-bit colour, not premultiplied.
struct Rgba8 {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  constexpr bool operator==(const Rgba8&) const = default;
};

/// Clamps each channel to 0..1 and rounds; NaN reads as 0.
inline Rgba8 ToRgba8(const Color& c) {
  auto ch = [](float v) {
    if (!(v > 0.0f)) return std::uint8_t{0};
    if (v >= 1.0f) return std::uint8_t{255};
    return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
  };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

struct Vertex {
  Vector2 position;
  Rgba8 color;
  Vector2 uv;  ///< 0..1, origin at the texture's bottom-left; unused without a texture
};

/// Reusable output buffer of the tessellator: Clear() keeps the capacity, so a mesh refilled
/// every frame stops allocating once it has seen its largest shape.
struct Mesh {
  std::vector<Vertex> vertices;
  std::vector<int> indices;

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  bool Empty() const { return indices.empty(); }
};

}  // namespace engine
