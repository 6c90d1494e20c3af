/*
 * Describes a box to the physics layer: the setters store a value and call GeometryChanged, which
 * leads back to BuildShapes if the collider is built.
 */
#include "engine/physics2d/BoxCollider2D.hpp"

#include <cmath>

namespace engine {

void BoxCollider2D::Fields(FieldVisitor& v) {
  Collider2D::Fields(v);
  v("size", size_, kSizeRange);
  v("edgeRadius", edgeRadius_, kExtentRange);
}

void BoxCollider2D::SetSize(Vector2 size) {
  size_ = size;
  GeometryChanged();
}

// Negative, NaN and infinite radii are all stored as 0, meaning sharp corners.
void BoxCollider2D::SetEdgeRadius(float radius) {
  edgeRadius_ = std::isfinite(radius) && radius > 0.0f ? radius : 0.0f;
  GeometryChanged();
}

void BoxCollider2D::BuildShapes(const ShapeFrame& frame, ShapeSet& out) const {
  Vector2 c = Vector2::Scale(offset(), frame.scale);
  // The absolute value keeps half extents positive under a mirroring scale: size 2 at scale -3
  // gives 3.
  float hx = std::fabs(size_.x * frame.scale.x) * 0.5f, hy = std::fabs(size_.y * frame.scale.y) * 0.5f;
  float r = edgeRadius_ > 0.0f ? edgeRadius_ * frame.RadiusScale() : 0.0f;
  if (r > 0.0f) {
    out.AddRoundedBox(frame.Scaled(c), frame.ax, frame.ay, hx, hy, r);
    return;
  }
  // Counter-clockwise, starting at the lower left.
  b2Vec2 corners[4] = {frame.Scaled({c.x - hx, c.y - hy}), frame.Scaled({c.x + hx, c.y - hy}),
                       frame.Scaled({c.x + hx, c.y + hy}), frame.Scaled({c.x - hx, c.y + hy})};
  out.AddBox(corners);
}

}  // namespace engine
