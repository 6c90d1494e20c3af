#pragma once
// Textured quads (a texture under any affine map: turned, scaled, both) drawn straight into a
// 32-bit ARGB target. SDL's software renderer makes a turned or scaled copy through temporary
// surfaces (several heap blocks a call); here each target pixel samples the texture directly and
// is blended with the arithmetic of SDL's surface blitter, so nothing is allocated.
#include <SDL.h>

#include <cstdint>
#include <span>

#include "engine/render/SoftwareRaster.hpp"

namespace engine {

/// SDL_PIXELFORMAT_ARGB8888 texels, rows from the top; not owned.
struct RasterTexture {
  const std::uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  int pitch = 0;  ///< texels from one row to the next
};

enum class RasterFilter { Nearest, Linear };

/// Where the texture lands, in target pixels (y down): texel coordinate (u, v), 0..width by
/// 0..height from the top-left corner, goes to origin + u * xAxis + v * yAxis.
struct TexturePlacement {
  float originX = 0, originY = 0;
  float xAxisX = 1, xAxisY = 0;
  float yAxisX = 0, yAxisY = 1;

  /// The texture turned by `degrees` (clockwise on screen, as SDL_RenderCopyEx takes it) about
  /// `pivot` (target pixels), its top-left corner at `topLeft` before the turn, `scale` target
  /// pixels per texel.
  static TexturePlacement Turned(float topLeftX, float topLeftY, float pivotX, float pivotY, double degrees,
                                 float scaleX = 1.0f, float scaleY = 1.0f);
  /// The same placement moved by (du, dv) texels along its own axes.
  TexturePlacement ShiftedTexels(float du, float dv) const;
};

class TexturedRaster {
 public:
  /// Every target pixel whose centre falls inside the placed texture gets the texel there (nearest:
  /// the texel under the centre; linear: the four nearest texel centres weighted, edges clamped),
  /// times `mod` (colour and alpha), blended over the target as SDL blits a surface with that
  /// colour and alpha mod. A placement that collapses to a line draws nothing.
  static void Quad(const RasterTarget& target, const RasterTexture& texture, const TexturePlacement& placement,
                   SDL_Color mod, RasterFilter filter);

  /// An upright copy at whole pixels, its top-left texel on target pixel (x, y): what Quad draws
  /// for that placement with nearest sampling, faster for text, whose texels are white with
  /// alpha (per-alpha results are tabled; other texels take the general path).
  static void Blit(const RasterTarget& target, const RasterTexture& texture, int x, int y, SDL_Color mod);

  /// One texel (straight alpha) times `mod` over one target pixel, as SDL's blended blit does it.
  static std::uint32_t BlendModulated(std::uint32_t src, std::uint32_t dst, SDL_Color mod);
  /// The same through SDL's generic blitter (modulate, premultiply, blend by /255) even when
  /// `mod` is white, as its textured triangles are blended.
  static std::uint32_t BlendGeneric(std::uint32_t src, std::uint32_t dst, SDL_Color mod) {
    // Modulate, premultiply and blend, each a division by 255.
    std::uint32_t sa = src >> 24, sr = src >> 16 & 255u, sg = src >> 8 & 255u, sb = src & 255u;
    sr = sr * mod.r / 255u, sg = sg * mod.g / 255u, sb = sb * mod.b / 255u, sa = sa * mod.a / 255u;
    if (sa < 255) sr = sr * sa / 255u, sg = sg * sa / 255u, sb = sb * sa / 255u;
    const std::uint32_t inv = 255u - sa;
    const std::uint32_t r = sr + inv * (dst >> 16 & 255u) / 255u, g = sg + inv * (dst >> 8 & 255u) / 255u;
    const std::uint32_t b = sb + inv * (dst & 255u) / 255u, a = sa + inv * (dst >> 24) / 255u;
    return a << 24 | r << 16 | g << 8 | b;
  }

  /// A batch of textured triangles as SDL_RenderGeometry draws it on the software renderer with a
  /// blended texture (`texture` as SDL holds it), for the batches SDL draws triangle by triangle
  /// with each corner on a corner of the texture (coordinates 0 or 1) and one colour a triangle,
  /// such as upright images split along their rising diagonal. Any other batch (a pair SDL copies
  /// as a rectangle, other texture coordinates, mixed colours, a bad index) draws nothing and
  /// returns false, for SDL to draw.
  static bool Triangles(const RasterTarget& target, const RasterTexture& texture, std::span<const SDL_Vertex> vertices,
                        std::span<const int> indices);
};

}  // namespace engine
