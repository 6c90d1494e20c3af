/*
 * Maps a local rect to four screen corners and submits it as triangles. Vertices are blended from
 * the corners, so rotated or skewed quads work too. When the uv leaves 0..1, the quad is cut into
 * a grid of pieces, each with its own vertices.
 */
#include "engine/ui/UiQuad.hpp"

#include <cmath>

#include "engine/core/Transform.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/render/UvWrap.hpp"

namespace engine {

ScreenQuad ScreenQuad::Of(const Transform& t, const RectF& r) {
  auto at = [&](float x, float y) {
    Vector3 p = t.TransformPoint({x, y, 0.0f});
    return Vector2{p.x, p.y};
  };
  return {{at(r.x, r.y), at(r.x, r.yMax()), at(r.xMax(), r.yMax()), at(r.xMax(), r.y)}};
}

void DrawQuad(RenderBackend& backend, const ScreenQuad& quad, const RectF& uv, TextureId texture, const Color& color,
              Mesh& scratch) {
  if (!backend.Draws()) return;
  // One corner that is NaN or infinite drops the whole quad before it reaches the mesh.
  for (const Vector2& c : quad.corners)
    if (!std::isfinite(c.x) || !std::isfinite(c.y)) return;
  Rgba8 rgba = ToRgba8(color);
  // Tested after the conversion to bytes, so the alpha that counts is the one the vertices carry.
  if (rgba.a == 0) return;
  scratch.Clear();
  // corners: lower-left, upper-left, upper-right, lower-right; uv outside 0..1 repeats.
  auto at = [&](float fx, float fy) {
    const Vector2 bottom = quad.corners[0] + (quad.corners[3] - quad.corners[0]) * fx;
    const Vector2 top = quad.corners[1] + (quad.corners[2] - quad.corners[1]) * fx;
    return bottom + (top - bottom) * fy;
  };
  UvPiece px[kMaxUvPieces], py[kMaxUvPieces];
  // A flat colour has nothing to repeat and stays one piece.
  const bool wrap = texture && (uv.x < 0.0f || uv.y < 0.0f || uv.xMax() > 1.0f || uv.yMax() > 1.0f);
  int nx = 1, ny = 1;
  if (wrap) {
    nx = WrapPieces(uv.x, uv.xMax(), px);
    ny = WrapPieces(uv.y, uv.yMax(), py);
  } else {
    px[0] = {0, 1, uv.x, uv.xMax()};
    py[0] = {0, 1, uv.y, uv.yMax()};
  }
  for (int iy = 0; iy < ny; ++iy)
    for (int ix = 0; ix < nx; ++ix) {
      const UvPiece& a = px[ix];
      const UvPiece& b = py[iy];
      // Indices count from the piece's first vertex: the second piece starts at 4 and adds 4, 5,
      // 6, 4, 6, 7.
      const int base = static_cast<int>(scratch.vertices.size());
      scratch.vertices.push_back({at(a.f0, b.f0), rgba, {a.t0, b.t0}});
      scratch.vertices.push_back({at(a.f0, b.f1), rgba, {a.t0, b.t1}});
      scratch.vertices.push_back({at(a.f1, b.f1), rgba, {a.t1, b.t1}});
      scratch.vertices.push_back({at(a.f1, b.f0), rgba, {a.t1, b.t0}});
      for (int i : {0, 1, 2, 0, 2, 3}) scratch.indices.push_back(base + i);
    }
  backend.SubmitMesh(scratch, texture);
}

void DrawQuad(RenderBackend& backend, const ScreenQuad& quad, const RectF& uv, TextureId texture, const Color& color) {
  static Mesh shared = [] {
    Mesh m;
    // Each piece takes 4 vertices and 6 indices, with up to kMaxUvPieces pieces per axis.
    m.vertices.reserve(4 * kMaxUvPieces * kMaxUvPieces);
    m.indices.reserve(6 * kMaxUvPieces * kMaxUvPieces);
    return m;
  }();
  DrawQuad(backend, quad, uv, texture, color, shared);
}

}  // namespace engine
