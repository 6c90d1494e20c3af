// TexturedRaster::Triangles: SDL's textured triangles on the software renderer, without the
// per-pixel generic blit it runs them through.
#include "engine/render/TexturedRaster.hpp"
#include "engine/render/TriangleSpans.hpp"

namespace engine {
namespace {

using namespace raster;

bool SameColor(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

bool AtTextureCorner(const SDL_Vertex& v) {
  return (v.tex_coord.x == 0.0f || v.tex_coord.x == 1.0f) && (v.tex_coord.y == 0.0f || v.tex_coord.y == 1.0f);
}

// The texel a corner names: coordinate 1 is the last texel, not one past it.
int TexelOf(float uv, int size) { return uv == 0.0f ? 0 : size - 1; }

void Triangle(const RasterTarget& t, const RasterTexture& tex, const SDL_Vertex& v0, const SDL_Vertex& v1,
              const SDL_Vertex& v2) {
  const SDL_Color mod = v0.color;
  if (mod.a == 0) return;
  TriangleEdges e;
  if (!e.Setup(t, v0, v1, v2)) return;
  // The texel is (w0 * s0 + w1 * s1 + w2 * s2) / area per axis, truncated; stepped along a row.
  const std::int64_t su[3] = {TexelOf(v0.tex_coord.x, tex.width), TexelOf(v1.tex_coord.x, tex.width),
                              TexelOf(v2.tex_coord.x, tex.width)};
  const std::int64_t sv[3] = {TexelOf(v0.tex_coord.y, tex.height), TexelOf(v1.tex_coord.y, tex.height),
                              TexelOf(v2.tex_coord.y, tex.height)};
  const std::int64_t du = e.w0dx * su[0] + e.w1dx * su[1] + e.w2dx * su[2];
  const std::int64_t dv = e.w0dx * sv[0] + e.w1dx * sv[1] + e.w2dx * sv[2];
  const std::int64_t area = e.area;
  e.ForEachSpan([&](std::int64_t y, std::int64_t x, std::int64_t xEnd, std::int64_t w0, std::int64_t w1, std::int64_t w2) {
    std::uint32_t* row = t.pixels + y * t.pitch;
    std::int64_t nu = w0 * su[0] + w1 * su[1] + w2 * su[2], nv = w0 * sv[0] + w1 * sv[1] + w2 * sv[2];
    for (std::int64_t i = x; i < xEnd; ++i, nu += du, nv += dv) {
      const std::uint32_t texel = tex.pixels[(nv / area) * tex.pitch + nu / area];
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
