#pragma once
// Pixels read back from a backend.
#include <cstdint>
#include <vector>

#include "engine/render/Mesh.hpp"

namespace engine {

struct PixelBuffer {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  ///< 4 bytes a pixel, rows from the top (image file order)

  /// Pixel in engine screen coordinates (origin bottom-left, y up); transparent black outside.
  Rgba8 At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    size_t i = (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }
};

}  // namespace engine
