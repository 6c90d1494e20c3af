#pragma once
// Untextured triangles drawn straight into a 32-bit ARGB surface, pixel for pixel as SDL's
// software renderer draws them through SDL_RenderGeometry: the same whole-pixel vertices, top-left
// fill rule, colour interpolation, uniform axis-aligned quads as filled rectangles, and the same
// blending arithmetic. SDL blends every triangle through a temporary surface of its bounding box
// (several heap blocks a triangle); here nothing is allocated and nothing is copied twice.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <span>

namespace engine {

/// SDL_PIXELFORMAT_ARGB8888 pixels, rows from the top.
struct RasterTarget {
  std::uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  int pitch = 0;  ///< pixels from one row to the next
};

/// SDL_BLENDMODE_NONE (write) or SDL_BLENDMODE_BLEND (alpha over), as the draw blend mode.
enum class RasterBlend { None, Blend };

class SoftwareRaster {
 public:
  /// Vertex positions as SDL_RenderGeometry takes them on the software renderer (top-left origin,
  /// y down); texture coordinates are ignored. Indices outside the vertices end the drawing, as a
  /// rejected SDL batch would draw nothing past them.
  static void Geometry(const RasterTarget& target, std::span<const SDL_Vertex> vertices,
                       std::span<const int> indices, RasterBlend blend);

  /// Whether this SDL blends a surface onto an ARGB8888 surface with the arithmetic Geometry uses
  /// (SDL picks its blitter by CPU). Checked once by blitting a few thousand colour pairs.
  static bool BlendMatchesSdl();

  /// `count` pixels set to `value`, 16 bytes a store (std::fill stays one pixel a store here).
  static void Fill(std::uint32_t* pixels, std::ptrdiff_t count, std::uint32_t value);

  /// One source pixel over one destination pixel as SDL's blended surface blit does it.
  static std::uint32_t BlendPixel(std::uint32_t src, std::uint32_t dst);
};

}  // namespace engine
