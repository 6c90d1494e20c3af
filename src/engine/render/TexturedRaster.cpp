/*
 * Draws 32-bit textures into a pixel buffer on the CPU. Quad handles turned, scaled or sheared
 * placements: it inverts the placement, clips its bounding box to the target and, row by row,
 * looks up the texel under each pixel centre before blending it with BlendModulated. Blit covers
 * copies at whole pixels and replaces the per-pixel modulation of white texels, such as glyphs,
 * with a table. Both leave the target untouched when the mod's alpha is 0.
 */
#include "engine/render/TexturedRaster.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Far beyond any target; a placement further out is not drawn.
constexpr float kCoordLimit = 1 << 24;

// Mixes from p to q with weight w out of 256: w 0 returns p, and channels 0 and 200 with w 128
// give 100.
std::uint32_t Lerp256(std::uint32_t p, std::uint32_t q, std::uint32_t w) {
  // Two channels at a time in 16-bit lanes: p * (256 - w) + q * w stays below 65536 * 256.
  std::uint32_t rb = ((p & 0x00ff00ffu) * (256u - w) + (q & 0x00ff00ffu) * w) >> 8 & 0x00ff00ffu;
  // Alpha and green are shifted down before the multiply, so their results already land in their
  // own bytes and need only the mask.
  std::uint32_t ag = ((p >> 8 & 0x00ff00ffu) * (256u - w) + (q >> 8 & 0x00ff00ffu) * w) & 0xff00ff00u;
  return rb | ag;
}

std::uint32_t At(const RasterTexture& t, int x, int y) { return t.pixels[static_cast<std::ptrdiff_t>(y) * t.pitch + x]; }

}  // namespace

// Turns the top-left corner about the pivot and derives the axes, which are the target steps for
// one texel. Example: corner (10, 0), pivot (10, 10) and 90 degrees put the origin at (20, 10)
// with the x axis pointing down.
TexturePlacement TexturePlacement::Turned(float topLeftX, float topLeftY, float pivotX, float pivotY, double degrees,
                                          float scaleX, float scaleY) {
  double r = degrees * 3.14159265358979323846 / 180.0;
  auto c = static_cast<float>(std::cos(r)), s = static_cast<float>(std::sin(r));
  // y points down, so (c, s) turns the x axis clockwise on screen.
  float dx = topLeftX - pivotX, dy = topLeftY - pivotY;
  TexturePlacement p;
  p.originX = pivotX + dx * c - dy * s;
  p.originY = pivotY + dx * s + dy * c;
  // Scale changes only the axes; the offset from pivot to corner is turned as given.
  p.xAxisX = c * scaleX, p.xAxisY = s * scaleX;
  p.yAxisX = -s * scaleY, p.yAxisY = c * scaleY;
  return p;
}

// The shift is in texels, so it follows turn and scale: du 3 at scaleX 2 moves the origin 6 pixels
// along the x axis.
TexturePlacement TexturePlacement::ShiftedTexels(float du, float dv) const {
  TexturePlacement p = *this;
  p.originX += du * xAxisX + dv * yAxisX;
  p.originY += du * xAxisY + dv * yAxisY;
  return p;
}

std::uint32_t TexturedRaster::BlendModulated(std::uint32_t src, std::uint32_t dst, SDL_Color mod) {
  if (mod.r == 255 && mod.g == 255 && mod.b == 255 && mod.a == 255) return SoftwareRaster::BlendPixel(src, dst);
  // Without a mod SDL picks its fast alpha blitter (BlendPixel); with one, its generic blitter.
  return BlendGeneric(src, dst, mod);
}

void TexturedRaster::Quad(const RasterTarget& target, const RasterTexture& texture, const TexturePlacement& p,
                          SDL_Color mod, RasterFilter filter) {
  if (!target.pixels || target.width <= 0 || target.height <= 0 || !texture.pixels || texture.width <= 0 ||
      texture.height <= 0 || mod.a == 0)
    return;
  const float values[] = {p.originX, p.originY, p.xAxisX, p.xAxisY, p.yAxisX, p.yAxisY};
  // NaN or infinity must stop here, because converting them to int further down is undefined.
  for (float v : values)
    if (!std::isfinite(v) || std::fabs(v) > kCoordLimit) return;
  const float tw = static_cast<float>(texture.width), th = static_cast<float>(texture.height);

  // Target pixel -> texel: the inverse of the placement's 2x2 map.
  const double det = double{p.xAxisX} * p.yAxisY - double{p.yAxisX} * p.xAxisY;
  // A placement squashed to a line or a point has no inverse. The negated test also rejects NaN.
  if (!(std::fabs(det) > 1e-9)) return;
  // Texel steps for one target pixel: at scale 2 without a turn, det is 4 and dudx is 2 / 4 = 0.5,
  // so each texel covers two pixels.
  const auto dudx = static_cast<float>(p.yAxisY / det), dudy = static_cast<float>(-p.yAxisX / det);
  const auto dvdx = static_cast<float>(-p.xAxisY / det), dvdy = static_cast<float>(p.xAxisX / det);

  // The four corners; a turn or a mirrored axis can make any of them the outermost, hence the min
  // and max over all.
  float cx[4] = {p.originX, p.originX + tw * p.xAxisX, p.originX + th * p.yAxisX, 0};
  float cy[4] = {p.originY, p.originY + tw * p.xAxisY, p.originY + th * p.yAxisY, 0};
  cx[3] = cx[1] + th * p.yAxisX, cy[3] = cy[1] + th * p.yAxisY;
  auto lo = [](const float* v) { return std::min({v[0], v[1], v[2], v[3]}); };
  auto hi = [](const float* v) { return std::max({v[0], v[1], v[2], v[3]}); };
  // Half-open range clipped to the target, with a spare pixel at the far side that the texel test
  // below sorts out.
  const int x0 = std::max(0, static_cast<int>(std::floor(lo(cx)))), x1 = std::min(target.width, static_cast<int>(std::ceil(hi(cx))) + 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(lo(cy)))), y1 = std::min(target.height, static_cast<int>(std::ceil(hi(cy))) + 1);
  if (x0 >= x1 || y0 >= y1) return;

  const bool linear = filter == RasterFilter::Linear;
  for (int y = y0; y < y1; ++y) {
    // Samples at pixel centres: an unscaled quad at x 10 has rx 0.5 in pixel 10 and reads texel 0.
    const float ry = static_cast<float>(y) + 0.5f - p.originY;
    const float rx = static_cast<float>(x0) + 0.5f - p.originX;
    const float u0 = rx * dudx + ry * dudy, v0 = rx * dvdx + ry * dvdy;
    // The run where 0 <= u < width and 0 <= v < height, found by division and widened by a pixel
    // each way; every pixel in it is tested again below, so rounding cannot draw outside.
    float first = 0.0f, last = static_cast<float>(x1 - x0);
    auto limit = [&](float w0, float dw, float size) {
      // The coordinate is constant along this row, so the row is wholly in or out; last = -1 falls
      // below first and skips it.
      if (dw == 0.0f) {
        if (w0 < 0.0f || w0 >= size) last = -1.0f;
        return;
      }
      // Solves for the steps where the coordinate enters and leaves the texture. With w0 -3, dw
      // 0.5 and size 8, a is 6 and b is 22, so the widened run is 5 to 23. A negative dw yields
      // them in reverse, hence the swap.
      float a = (0.0f - w0) / dw, b = (size - w0) / dw;
      if (a > b) std::swap(a, b);
      first = std::max(first, a - 1.0f);
      last = std::min(last, b + 1.0f);
    };
    limit(u0, dudx, tw);
    limit(v0, dvdx, th);
    if (last < first) continue;
    const int from = x0 + static_cast<int>(first), to = std::min(x1, x0 + static_cast<int>(last) + 1);
    std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
    for (int x = from; x < to; ++x) {
      const float k = static_cast<float>(x - x0);
      // Computed from k rather than by repeated adding, so rounding errors do not build up along a
      // wide row.
      const float u = u0 + k * dudx, v = v0 + k * dvdx;
      if (!(u >= 0.0f && u < tw && v >= 0.0f && v < th)) continue;
      std::uint32_t texel;
      if (!linear) {
        texel = At(texture, std::min(static_cast<int>(u), texture.width - 1), std::min(static_cast<int>(v), texture.height - 1));
      } else {
        // Texel centres sit at half coordinates; beyond the outer centres the edge texel holds.
        const float fu = u - 0.5f, fv = v - 0.5f;
        // floor, not a plain cast, because fu can be negative: u 0 gives fu -0.5, iu -1 and weight
        // 128, and both neighbours clamp to texel 0, which keeps the edge colour.
        const int iu = static_cast<int>(std::floor(fu)), iv = static_cast<int>(std::floor(fv));
        const auto wu = static_cast<std::uint32_t>((fu - static_cast<float>(iu)) * 256.0f);
        const auto wv = static_cast<std::uint32_t>((fv - static_cast<float>(iv)) * 256.0f);
        const int ua = std::clamp(iu, 0, texture.width - 1), ub = std::clamp(iu + 1, 0, texture.width - 1);
        const int va = std::clamp(iv, 0, texture.height - 1), vb = std::clamp(iv + 1, 0, texture.height - 1);
        texel = Lerp256(Lerp256(At(texture, ua, va), At(texture, ub, va), wu),
                        Lerp256(At(texture, ua, vb), At(texture, ub, vb), wu), wv);
      }
      if ((texel >> 24) == 0) continue;
      row[x] = BlendModulated(texel, row[x], mod);
    }
  }
}

void TexturedRaster::Blit(const RasterTarget& target, const RasterTexture& texture, int x, int y, SDL_Color mod) {
  if (!target.pixels || !texture.pixels || mod.a == 0) return;
  const int x0 = std::max(0, x), x1 = std::min(target.width, x + texture.width);
  const int y0 = std::max(0, y), y1 = std::min(target.height, y + texture.height);
  if (x0 >= x1 || y0 >= y1) return;
  // A white texel of alpha a, modulated and premultiplied as BlendModulated does it, then blended
  // over the pixel with the same divisions.
  const bool plain = mod.r == 255 && mod.g == 255 && mod.b == 255 && mod.a == 255;
  std::uint32_t premul[256][4];
  // White texels differ only in alpha, so 256 entries cover them all. With a 128, mod alpha 128
  // and red 200, sa is 64 and the stored red is 50.
  if (!plain)
    for (std::uint32_t a = 0; a < 256; ++a) {
      std::uint32_t sa = a * mod.a / 255u, r = mod.r, g = mod.g, b = mod.b;
      if (sa < 255) r = r * sa / 255u, g = g * sa / 255u, b = b * sa / 255u;
      premul[a][0] = r, premul[a][1] = g, premul[a][2] = b, premul[a][3] = sa;
    }
  for (int ty = y0; ty < y1; ++ty) {
    // Skips the texels clipped off at the left and top: at x -3 the row starts at texel 3.
    const std::uint32_t* src = texture.pixels + static_cast<std::ptrdiff_t>(ty - y) * texture.pitch + (x0 - x);
    std::uint32_t* dst = target.pixels + static_cast<std::ptrdiff_t>(ty) * target.pitch;
    for (int tx = x0; tx < x1; ++tx, ++src) {
      const std::uint32_t texel = *src;
      const std::uint32_t a = texel >> 24;
      if (a == 0) continue;
      // The table is valid only for pure white and is not filled for a plain mod, so both cases
      // take the general path.
      if (plain || (texel & 0x00FFFFFFu) != 0x00FFFFFFu) {
        dst[tx] = BlendModulated(texel, dst[tx], mod);
        continue;
      }
      const std::uint32_t* s = premul[a];
      const std::uint32_t d = dst[tx], inv = 255u - s[3];
      // No clamp is needed: a premultiplied channel is at most sa and the rest adds at most 255 -
      // sa. Continuing the example, red 100 below gives 50 + 191 * 100 / 255 = 124.
      const std::uint32_t r = s[0] + inv * (d >> 16 & 255u) / 255u, g = s[1] + inv * (d >> 8 & 255u) / 255u;
      const std::uint32_t b = s[2] + inv * (d & 255u) / 255u, da = s[3] + inv * (d >> 24) / 255u;
      dst[tx] = da << 24 | r << 16 | g << 8 | b;
    }
  }
}

}  // namespace engine
