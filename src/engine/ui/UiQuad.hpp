#pragma once
// A rect of a UI element as it lands on screen, and its submission as two triangles.
#include <array>

#include "engine/core/Vector.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/RectF.hpp"
#include "engine/render/TextureId.hpp"

namespace engine {

class RenderBackend;
class Transform;

/// Corners in screen pixels: lower-left, upper-left, upper-right, lower-right. The element's
/// transform is affine, so any point of the rect is a blend of the corners.
struct ScreenQuad {
  std::array<Vector2, 4> corners;

  /// The point at fraction (u, v) across the rect from its lower-left corner.
  Vector2 At(float u, float v) const {
    return corners[0] + (corners[3] - corners[0]) * u + (corners[1] - corners[0]) * v;
  }
  /// The part of this quad at fractions `part` (x, y, width, height in 0..1).
  ScreenQuad Sub(const RectF& part) const {
    return {{At(part.x, part.y), At(part.x, part.yMax()), At(part.xMax(), part.yMax()), At(part.xMax(), part.y)}};
  }
  /// The local rect `r` of transform `t` on screen.
  static ScreenQuad Of(const Transform& t, const RectF& r);
};

/// Draws the quad with the uv part of `texture` (none: a flat colour), tinted by `color`.
void DrawQuad(RenderBackend& backend, const ScreenQuad& quad, const RectF& uv, TextureId texture, const Color& color,
              Mesh& scratch);
/// The same through one mesh shared by every quad (the UI draws on one thread), made with room
/// for the most pieces a wrapped uv gives, so a graphic first drawn in play allocates nothing.
void DrawQuad(RenderBackend& backend, const ScreenQuad& quad, const RectF& uv, TextureId texture, const Color& color);

}  // namespace engine
