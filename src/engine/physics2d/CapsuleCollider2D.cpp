/*
 * Reduces a capsule to two end centres and a radius, rebuilt through GeometryChanged after each
 * setter.
 */
#include "engine/physics2d/CapsuleCollider2D.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider2D::Fields(FieldVisitor& v) {
  Collider2D::Fields(v);
  v("size", size_, kSizeRange);
  v("direction", direction_);
}

void CapsuleCollider2D::SetSize(Vector2 size) {
  size_ = size;
  GeometryChanged();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D direction) {
  direction_ = direction;
  GeometryChanged();
}

void CapsuleCollider2D::BuildShapes(const ShapeFrame& frame, ShapeSet& out) const {
  Vector2 c = Vector2::Scale(offset(), frame.scale);
  float w = std::fabs(size_.x * frame.scale.x), h = std::fabs(size_.y * frame.scale.y);
  const bool vertical = direction_ == CapsuleDirection2D::Vertical;
  float r = 0.5f * (vertical ? w : h);
  // Half the distance between the end centres: a vertical 0.5 x 1 has r = 0.25 and half = 0.25. A
  // vertical 2 x 1 would give -0.5, so it stops at 0 and both centres coincide.
  float half = std::max(0.0f, 0.5f * (vertical ? h : w) - r);
  Vector2 axis = vertical ? Vector2{0.0f, half} : Vector2{half, 0.0f};
  out.AddCapsule(frame.Scaled(c - axis), frame.Scaled(c + axis), r);
}

}  // namespace engine
