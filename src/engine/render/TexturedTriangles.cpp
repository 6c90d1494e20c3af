// TexturedRaster::Triangles: SDL's textured triangles on the software renderer, without the
// per-pixel generic blit it runs them through.
#include "engine/render/TexturedRaster.hpp"
#include "engine/render/TriangleSpans.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

using namespace raster;

bool SameColor(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

bool AtTextureCorner(const SDL_Vertex& v) {
  return (v.tex_coord.x == 0.0f || v.tex_coord.x == 1.0f) && (v.tex_coord.y == 0.0f || v.tex_coord.y == 1.0f);
}

#if defined(__SSE2__)
// TexturedRaster::BlendGeneric on four pixels in 16-bit lanes. Every product is at most 255 * 255
// and floor(x / 255) is (x + 1 + (x >> 8)) >> 8 there; premultiplying an opaque texel by its own
// alpha changes nothing, so it is done for all, and a clear texel leaves the pixel as it was.
struct Blend4 {
  __m128i mod, alphaLane, colourLanes, one, zero, full;
  explicit Blend4(SDL_Color m)
      : mod(_mm_setr_epi16(m.b, m.g, m.r, m.a, m.b, m.g, m.r, m.a)),
        alphaLane(_mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255)),
        colourLanes(_mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0)),
        one(_mm_set1_epi16(1)),
        zero(_mm_setzero_si128()),
        full(_mm_set1_epi16(255)) {}
  __m128i Div255(__m128i x) const { return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8); }
  __m128i Two(__m128i s, __m128i d) const {  // two pixels, one per 64-bit half
    s = Div255(_mm_mullo_epi16(s, mod));
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    s = Div255(_mm_mullo_epi16(s, _mm_or_si128(_mm_and_si128(a, colourLanes), alphaLane)));
    return _mm_add_epi16(s, Div255(_mm_mullo_epi16(d, _mm_sub_epi16(full, a))));
  }
  void Over(const std::uint32_t* texels, std::uint32_t* dst) const {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    const __m128i lo = Two(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i hi = Two(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(lo, hi));
  }
};
#endif

// The texel a corner names: coordinate 1 is the last texel, not one past it.
int TexelOf(float uv, int size) { return uv == 0.0f ? 0 : size - 1; }

void Triangle(const RasterTarget& t, const RasterTexture& tex, const SDL_Vertex& v0, const SDL_Vertex& v1,
              const SDL_Vertex& v2) {
  const SDL_Color mod = v0.color;
  if (mod.a == 0) return;
  TriangleEdges e;
  if (!e.Setup(t, v0, v1, v2)) return;
  const std::int64_t su[3] = {TexelOf(v0.tex_coord.x, tex.width), TexelOf(v1.tex_coord.x, tex.width),
                              TexelOf(v2.tex_coord.x, tex.width)};
  const std::int64_t sv[3] = {TexelOf(v0.tex_coord.y, tex.height), TexelOf(v1.tex_coord.y, tex.height),
                              TexelOf(v2.tex_coord.y, tex.height)};
  // The texel is (w0 * s0 + w1 * s1 + w2 * s2) / area per axis, truncated (the numerators are
  // never negative inside); stepped along a row as quotient and remainder.
  struct Axis {
    std::int64_t q = 0, r = 0, dq = 0, dr = 0;
  };
  const std::int64_t area = e.area;
  auto stepOf = [&](const std::int64_t* s, Axis& a) {
    const std::int64_t d = e.w0dx * s[0] + e.w1dx * s[1] + e.w2dx * s[2];
    a.dq = d >= 0 ? d / area : -((-d + area - 1) / area);
    a.dr = d - a.dq * area;
  };
  Axis u, v;
  stepOf(su, u);
  stepOf(sv, v);
  auto start = [&](const std::int64_t* s, Axis& a, std::int64_t w0, std::int64_t w1, std::int64_t w2) {
    const std::int64_t n = w0 * s[0] + w1 * s[1] + w2 * s[2];
    a.q = n / area, a.r = n % area;
  };
  auto step = [&](Axis& a) {  // without a branch: the carry follows no pattern a predictor learns
    a.r += a.dr;
    const std::int64_t carry = a.r >= area ? 1 : 0;
    a.q += a.dq + carry, a.r -= area & -carry;
  };
#if defined(__SSE2__)
  const Blend4 blend4(mod);
#endif
  e.ForEachSpan([&](std::int64_t y, std::int64_t x, std::int64_t xEnd, std::int64_t w0, std::int64_t w1, std::int64_t w2) {
    std::uint32_t* row = t.pixels + y * t.pitch;
    start(su, u, w0, w1, w2);
    start(sv, v, w0, w1, w2);
    std::int64_t i = x;
#if defined(__SSE2__)
    for (; i + 4 <= xEnd; i += 4) {
      std::uint32_t texels[4];
      for (std::uint32_t& texel : texels) texel = tex.pixels[v.q * tex.pitch + u.q], step(u), step(v);
      if (((texels[0] | texels[1] | texels[2] | texels[3]) >> 24) != 0) blend4.Over(texels, row + i);
    }
#endif
    for (; i < xEnd; ++i, step(u), step(v)) {
      const std::uint32_t texel = tex.pixels[v.q * tex.pitch + u.q];
      if ((texel >> 24) == 0) continue;
      row[i] = TexturedRaster::BlendGeneric(texel, row[i], mod);
    }
  });
}

}  // namespace

bool TexturedRaster::Triangles(const RasterTarget& target, const RasterTexture& texture,
                               std::span<const SDL_Vertex> vertices, std::span<const int> indices) {
  if (!target.pixels || target.width <= 0 || target.height <= 0 || !texture.pixels || texture.width <= 0 ||
      texture.height <= 0 || indices.size() % 3 != 0)
    return false;
  const int count = static_cast<int>(vertices.size());
  int prev[3] = {-1, -1, -1};
  for (size_t i = 0; i < indices.size(); i += 3) {
    const int k0 = indices[i], k1 = indices[i + 1], k2 = indices[i + 2];
    if (k0 < 0 || k1 < 0 || k2 < 0 || k0 >= count || k1 >= count || k2 >= count) return false;
    const SDL_Vertex &a = vertices[k0], &b = vertices[k1], &c = vertices[k2];
    if (!SameColor(a.color, b.color) || !SameColor(a.color, c.color)) return false;
    if (!AtTextureCorner(a) || !AtTextureCorner(b) || !AtTextureCorner(c)) return false;
    int A = -1, B = -1;
    if (PairsAsRect(vertices, prev, k0, k1, k2, A, B)) return false;
    prev[0] = k0, prev[1] = k1, prev[2] = k2;
  }
  for (size_t i = 0; i < indices.size(); i += 3)
    Triangle(target, texture, vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]]);
  return true;
}

}  // namespace engine
