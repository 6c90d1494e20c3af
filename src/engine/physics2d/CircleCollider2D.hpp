#pragma once
// A circle of `radius` around `offset`; the radius scales with the larger of the object's x and
// y scale.
#include "engine/physics2d/Collider2D.hpp"

namespace engine {

class CircleCollider2D final : public Collider2D {
 public:
  ENGINE_COMPONENT(CircleCollider2D)

  float radius() const { return radius_; }
  void SetRadius(float radius);

  void Fields(FieldVisitor& v) override;

 protected:
  void BuildShapes(const ShapeFrame& frame, ShapeSet& out) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
