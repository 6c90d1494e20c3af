#include "engine/ui/UiQuad.hpp"

#include <cmath>

#include "engine/core/Transform.hpp"
#include "engine/render/RenderBackend.hpp"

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
  for (const Vector2& c : quad.corners)
    if (!std::isfinite(c.x) || !std::isfinite(c.y)) return;
  Rgba8 rgba = ToRgba8(color);
  if (rgba.a == 0) return;
  scratch.Clear();
  const Vector2 uvs[4] = {{uv.x, uv.y}, {uv.x, uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.y}};
  for (int i = 0; i < 4; ++i) scratch.vertices.push_back({quad.corners[i], rgba, uvs[i]});
  scratch.indices = {0, 1, 2, 0, 2, 3};
  backend.DrawMesh(scratch, texture);
}

}  // namespace engine
