#pragma once
// A capsule filling `size`: vertical capsules are size.x wide with round ends at the top and
// bottom, horizontal ones size.y tall with round ends left and right. A capsule shorter than
// it is wide is a circle.
#include "engine/physics2d/Collider2D.hpp"

namespace engine {

class CapsuleCollider2D final : public Collider2D {
 public:
  ENGINE_COMPONENT(CapsuleCollider2D)

  Vector2 size() const { return size_; }
  void SetSize(Vector2 size);
  CapsuleDirection2D direction() const { return direction_; }
  void SetDirection(CapsuleDirection2D direction);

  void Fields(FieldVisitor& v) override;

 protected:
  void BuildShapes(const ShapeFrame& frame, ShapeSet& out) const override;

 private:
  Vector2 size_{0.5f, 1.0f};
  CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

}  // namespace engine
