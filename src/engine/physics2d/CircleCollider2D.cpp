/*
 * Supplies a single scaled circle as the collider's shape.
 */
#include "engine/physics2d/CircleCollider2D.hpp"

#include <cmath>

namespace engine {

void CircleCollider2D::Fields(FieldVisitor& v) {
  Collider2D::Fields(v);
  v("radius", radius_, kSizeRange);
}

void CircleCollider2D::SetRadius(float radius) {
  // A non-finite radius leaves the old one in place, while a negative one is stored as 0.
  if (!std::isfinite(radius)) return;
  radius_ = radius > 0.0f ? radius : 0.0f;
  GeometryChanged();
}

void CircleCollider2D::BuildShapes(const ShapeFrame& frame, ShapeSet& out) const {
  out.AddCircle(frame.Local(offset()), std::fabs(radius_) * frame.RadiusScale());
}

}  // namespace engine
