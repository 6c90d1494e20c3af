#include "engine/render/SoftwareRaster.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/render/TriangleSpans.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

using namespace raster;

struct Rgba {
  std::uint32_t r, g, b, a;
};

Rgba ColorOf(const SDL_Vertex& v) { return {v.color.r, v.color.g, v.color.b, v.color.a}; }

bool SameColor(const SDL_Vertex& a, const SDL_Vertex& b) {
  return a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a;
}

std::uint32_t Argb(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  return a << 24 | r << 16 | g << 8 | b;
}

// Per channel (s * a >> 8) + (d * (255 - a) >> 8); alpha the same with s = 255. Two channels
// are worked at once in 16-bit lanes (d * inv <= 65025 never carries into the next lane, nor
// does the sum, which stays below 255).
struct BlendSource {
  std::uint32_t src, inv;
  explicit BlendSource(const Rgba& c)
      : src(Argb(c.r * c.a >> 8, c.g * c.a >> 8, c.b * c.a >> 8, 255u * c.a >> 8)), inv(255u - c.a) {}
  std::uint32_t Over(std::uint32_t d) const {
    std::uint32_t rb = ((d & 0x00ff00ffu) * inv >> 8) & 0x00ff00ffu;
    std::uint32_t ag = ((d >> 8 & 0x00ff00ffu) * inv) & 0xff00ff00u;
    return src + rb + ag;
  }
};

// A run of pixels under one colour: `src` plus each channel times `inv` over 256 (the blitter's
// arithmetic) or over 255 (the filled rectangle's). Four pixels at a time with SSE2; every lane
// stays below 65536, so the 16-bit arithmetic is the scalar arithmetic exactly.
template <bool kBy255>
void BlendSpan(std::uint32_t* p, std::int64_t count, std::uint32_t src, std::uint32_t inv) {
  std::int64_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), vinv = _mm_set1_epi16(static_cast<short>(inv)),
                vsrc = _mm_set1_epi32(static_cast<int>(src)), one = _mm_set1_epi16(1);
  auto scale = [&](__m128i x) {
    x = _mm_mullo_epi16(x, vinv);
    if constexpr (kBy255) x = _mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8));
    return _mm_srli_epi16(x, 8);
  };
  for (; i + 4 <= count; i += 4) {
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    __m128i lo = scale(_mm_unpacklo_epi8(d, zero)), hi = scale(_mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_add_epi8(_mm_packus_epi16(lo, hi), vsrc));
  }
#endif
  for (; i < count; ++i) {
    std::uint32_t d = p[i];
    std::uint32_t rb = (d & 0x00ff00ffu) * inv, ag = (d >> 8 & 0x00ff00ffu) * inv;
    if constexpr (kBy255) {
      rb += 0x00010001u + ((rb >> 8) & 0x00ff00ffu);
      ag += 0x00010001u + ((ag >> 8) & 0x00ff00ffu);
    }
    p[i] = src + ((rb >> 8) & 0x00ff00ffu) + (ag & 0xff00ff00u);
  }
}

void BlendOne(std::uint32_t& dst, const Rgba& c) {
  if (c.a == 0) return;
  if (c.a == 255) {
    dst = Argb(c.r, c.g, c.b, 255);
    return;
  }
  dst = BlendSource(c).Over(dst);
}

void Triangle(const RasterTarget& t, const SDL_Vertex& v0, const SDL_Vertex& v1, const SDL_Vertex& v2,
              RasterBlend blend) {
  TriangleEdges e;
  if (!e.Setup(t, v0, v1, v2)) return;
  Rgba c0 = ColorOf(v0), c1 = ColorOf(v1), c2 = ColorOf(v2);
  bool uniform = SameColor(v0, v1) && SameColor(v1, v2);
  bool blended = blend == RasterBlend::Blend;
  if (blended && uniform && c0.a == 0) return;
  if (uniform) {
    BlendSource flat(c0);
    std::uint32_t flatWrite = Argb(c0.r, c0.g, c0.b, blended ? 255u : c0.a);
    bool flatCopy = !blended || c0.a == 255;
    e.ForEachSpan([&](std::int64_t y, std::int64_t x, std::int64_t xEnd, std::int64_t, std::int64_t, std::int64_t) {
      std::uint32_t* row = t.pixels + y * t.pitch;
      if (flatCopy)
        SoftwareRaster::Fill(row + x, xEnd - x, flatWrite);
      else
        BlendSpan<false>(row + x, xEnd - x, flat.src, flat.inv);
    });
    return;
  }
  // Colours are (w0 * c0 + w1 * c1 + w2 * c2) / area, truncated; the weights are never
  // negative inside, so 32-bit division serves whenever the numerators fit.
  const std::int64_t area = e.area;
  const bool narrow = area <= 0x7fffffff / 255;
  const std::int64_t dr = e.w0dx * c0.r + e.w1dx * c1.r + e.w2dx * c2.r, dg = e.w0dx * c0.g + e.w1dx * c1.g + e.w2dx * c2.g,
                     db = e.w0dx * c0.b + e.w1dx * c1.b + e.w2dx * c2.b, da = e.w0dx * c0.a + e.w1dx * c1.a + e.w2dx * c2.a;
  e.ForEachSpan([&](std::int64_t y, std::int64_t x, std::int64_t xEnd, std::int64_t w0, std::int64_t w1, std::int64_t w2) {
    std::uint32_t* row = t.pixels + y * t.pitch;
    std::int64_t nr = w0 * c0.r + w1 * c1.r + w2 * c2.r, ng = w0 * c0.g + w1 * c1.g + w2 * c2.g,
                 nb = w0 * c0.b + w1 * c1.b + w2 * c2.b, na = w0 * c0.a + w1 * c1.a + w2 * c2.a;
    for (std::int64_t i = x; i < xEnd; ++i, nr += dr, ng += dg, nb += db, na += da) {
      Rgba c;
      if (narrow) {
        auto ar = static_cast<std::uint32_t>(area);
        c = {static_cast<std::uint32_t>(nr) / ar, static_cast<std::uint32_t>(ng) / ar,
             static_cast<std::uint32_t>(nb) / ar, static_cast<std::uint32_t>(na) / ar};
      } else {
        c = {static_cast<std::uint32_t>(nr / area), static_cast<std::uint32_t>(ng / area),
             static_cast<std::uint32_t>(nb / area), static_cast<std::uint32_t>(na / area)};
      }
      if (blended)
        BlendOne(row[i], c);
      else
        row[i] = Argb(c.r, c.g, c.b, c.a);
    }
  });
}

// A uniform quad from its top-left corner a to its bottom-right corner b, as SDL_RenderFillRectF
// draws it: corner and size truncated, at least one pixel a side.
void Rect(const RasterTarget& t, const SDL_Vertex& a, const SDL_Vertex& b) {
  float fx = a.position.x, fy = a.position.y, fw = b.position.x - a.position.x, fh = b.position.y - a.position.y;
  if (!std::isfinite(fx) || !std::isfinite(fy) || !std::isfinite(fw) || !std::isfinite(fh)) return;
  auto trunc = [](float v) { return static_cast<std::int64_t>(static_cast<int>(std::clamp(v, -kCoordLimit, kCoordLimit))); };
  std::int64_t x = trunc(fx), y = trunc(fy);
  IntRect r = Clip({x, y, x + std::max<std::int64_t>(trunc(fw), 1), y + std::max<std::int64_t>(trunc(fh), 1)}, t);
  if (r.x0 >= r.x1 || r.y0 >= r.y1) return;
  Rgba c = ColorOf(a);
  if (c.a == 255) {
    std::uint32_t v = Argb(c.r, c.g, c.b, 255);
    for (std::int64_t yy = r.y0; yy < r.y1; ++yy) SoftwareRaster::Fill(t.pixels + yy * t.pitch + r.x0, r.x1 - r.x0, v);
    return;
  }
  // Filled rectangles blend with premultiplied colour and division by 255: per channel
  // inv * d / 255 + premultiplied source, two channels at a time; floor(x / 255) is
  // (x + 1 + (x >> 8)) >> 8 for every x up to 255 * 255.
  std::uint32_t inv = 255u - c.a;
  std::uint32_t src = Argb(c.r * c.a / 255u, c.g * c.a / 255u, c.b * c.a / 255u, c.a);
  for (std::int64_t yy = r.y0; yy < r.y1; ++yy) BlendSpan<true>(t.pixels + yy * t.pitch + r.x0, r.x1 - r.x0, src, inv);
}

bool SamePosition(const SDL_Vertex& a, const SDL_Vertex& b, int ax, int bx) {
  return (&a.position.x)[ax] == (&b.position.x)[bx];
}

}  // namespace

namespace raster {

bool PairsAsRect(std::span<const SDL_Vertex> vertices, const int prev[3], int k0, int k1, int k2, int& A, int& B) {
  // A triangle and the one before it (sharing two vertices) that SDL fills as one rectangle.
  int shared = 0;
  for (int j = 0; j < 3; ++j) shared += (prev[j] == k0 || prev[j] == k1 || prev[j] == k2) ? 1 : 0;
  bool quad = shared == 2;
  if (quad) {
    // Cheap refusals first: a right-angled corner needs two vertices on one column, and the
    // colours must be uniform.
    const SDL_Vertex &p0 = vertices[k0], &p1 = vertices[k1], &p2 = vertices[k2];
    quad = (p0.position.x == p1.position.x || p1.position.x == p2.position.x || p0.position.x == p2.position.x) &&
           SameColor(p0, p1) && SameColor(p1, p2);
  }
  int C = -1;
  if (quad) {
    auto dist = [&](int a, int b) {
      float dx = vertices[a].position.x - vertices[b].position.x, dy = vertices[a].position.y - vertices[b].position.y;
      return dx * dx + dy * dy;
    };
    float e0 = dist(k1, k2), e1 = dist(k0, k2), e2 = dist(k0, k1);
    // SDL's own test, which we must repeat exactly, right or wrong: the longest side is taken
    // for the diagonal (ties to the later sides), and the pair for a rectangle when this
    // triangle's third corner and the previous triangle's first vertex off the diagonal both
    // make axis-aligned right angles with it and the colours are uniform.
    if (e0 > e1 && e0 > e2) {
      A = k1, B = k2, C = k0;
    } else if (e1 > e0 && e1 > e2) {
      A = k0, B = k2, C = k1;
    } else {
      A = k0, B = k1, C = k2;
    }
    int C2 = -1;
    for (int j = 2; j >= 0; --j)
      if (prev[j] != A && prev[j] != B) C2 = prev[j];
    const SDL_Vertex &a = vertices[A], &b = vertices[B], &c = vertices[C], &c2 = vertices[C2];
    auto corner = [&](const SDL_Vertex& q) {
      return (SamePosition(a, q, 0, 0) && SamePosition(b, q, 1, 1)) || (SamePosition(a, q, 1, 1) && SamePosition(b, q, 0, 0));
    };
    quad = SameColor(a, b) && SameColor(a, c) && SameColor(a, c2) && corner(c) && corner(c2);
    // Only a quad split from its top-left to its bottom-right corner is taken for a rectangle.
    float dx = b.position.x - a.position.x, dy = b.position.y - a.position.y;
    quad = quad && !((dx > 0 && dy < 0) || (dx < 0 && dy > 0));
    if (quad && dx < 0) std::swap(A, B);
  }
  return quad;
}

}  // namespace raster

void SoftwareRaster::Fill(std::uint32_t* p, std::ptrdiff_t count, std::uint32_t value) {
  std::ptrdiff_t i = 0;
#if defined(__SSE2__)
  const __m128i v = _mm_set1_epi32(static_cast<int>(value));
  for (; i + 8 <= count; i += 8) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 4), v);
  }
  if (i + 4 <= count) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v), i += 4;
#endif
  for (; i < count; ++i) p[i] = value;
}

std::uint32_t SoftwareRaster::BlendPixel(std::uint32_t src, std::uint32_t dst) {
  BlendOne(dst, {src >> 16 & 255u, src >> 8 & 255u, src & 255u, src >> 24});
  return dst;
}

void SoftwareRaster::Geometry(const RasterTarget& target, std::span<const SDL_Vertex> vertices,
                              std::span<const int> indices, RasterBlend blend) {
  if (!target.pixels || target.width <= 0 || target.height <= 0) return;
  const int count = static_cast<int>(vertices.size());
  // Each triangle is held back one step: with the next one it may make a uniform axis-aligned
  // quad, drawn as a rectangle instead (as SDL does on its software renderer).
  int prev[3] = {-1, -1, -1};
  auto drawPrev = [&] {
    if (prev[0] >= 0) Triangle(target, vertices[prev[0]], vertices[prev[1]], vertices[prev[2]], blend);
  };
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    int k0 = indices[i], k1 = indices[i + 1], k2 = indices[i + 2];
    if (k0 < 0 || k1 < 0 || k2 < 0 || k0 >= count || k1 >= count || k2 >= count) break;
    int A = -1, B = -1;
    bool quad = PairsAsRect(vertices, prev, k0, k1, k2, A, B);
    if (quad) {
      // SDL fills these blended whatever the draw mode, and draws the rest of the batch blended
      // too; with opaque colours that is the same as writing them.
      const SDL_Vertex &a = vertices[A], &b = vertices[B];
      if (a.position.x != b.position.x && a.position.y != b.position.y) {
        blend = RasterBlend::Blend;
        Rect(target, a, b);
      }
      prev[0] = prev[1] = prev[2] = -1;
    } else {
      drawPrev();
      prev[0] = k0, prev[1] = k1, prev[2] = k2;
    }
  }
  drawPrev();
}

bool SoftwareRaster::BlendMatchesSdl() {
  static const bool matches = [] {
    constexpr int kSide = 64;
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = src && dst;
    std::vector<std::uint32_t> before;
    if (ok) {
      // Every alpha against a spread of colours, channels varied independently.
      std::uint32_t state = 12345;
      auto next = [&] { return state = state * 1664525u + 1013904223u; };
      for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
          std::uint32_t i = static_cast<std::uint32_t>(y * kSide + x);
          static_cast<std::uint32_t*>(src->pixels)[y * src->pitch / 4 + x] = (i & 255u) << 24 | (next() >> 8 & 0xffffffu);
          std::uint32_t d = next();
          static_cast<std::uint32_t*>(dst->pixels)[y * dst->pitch / 4 + x] = d;
          before.push_back(d);
        }
      SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
      ok = SDL_BlitSurface(src, nullptr, dst, nullptr) == 0;
    }
    for (int y = 0; ok && y < kSide; ++y)
      for (int x = 0; ok && x < kSide; ++x) {
        std::uint32_t s = static_cast<std::uint32_t*>(src->pixels)[y * src->pitch / 4 + x];
        std::uint32_t d = static_cast<std::uint32_t*>(dst->pixels)[y * dst->pitch / 4 + x];
        ok = BlendPixel(s, before[static_cast<size_t>(y * kSide + x)]) == d;
      }
    if (src) SDL_FreeSurface(src);
    if (dst) SDL_FreeSurface(dst);
    return ok;
  }();
  return matches;
}

}  // namespace engine
