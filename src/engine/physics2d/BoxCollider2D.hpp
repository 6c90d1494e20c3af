#pragma once
// A box of `size` around `offset`, optionally with rounded edges: edgeRadius grows the box by
// that much on every side and rounds its corners.
#include "engine/physics2d/Collider2D.hpp"

namespace engine {

class BoxCollider2D final : public Collider2D {
 public:
  ENGINE_COMPONENT(BoxCollider2D)

  Vector2 size() const { return size_; }
  void SetSize(Vector2 size);
  float edgeRadius() const { return edgeRadius_; }
  void SetEdgeRadius(float radius);

  void Fields(FieldVisitor& v) override;

 protected:
  void BuildShapes(const ShapeFrame& frame, ShapeSet& out) const override;

 private:
  Vector2 size_{1.0f, 1.0f};
  float edgeRadius_ = 0.0f;
};

}  // namespace engine
