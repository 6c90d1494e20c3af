#pragma once
// An open line through `points` (local space, plus offset), solid from both sides and without
// area (it adds no mass). Points closer than 5 mm to the previous one are skipped.
#include <vector>

#include "engine/physics2d/Collider2D.hpp"

namespace engine {

class EdgeCollider2D final : public Collider2D {
 public:
  ENGINE_COMPONENT(EdgeCollider2D)

  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);

  void Fields(FieldVisitor& v) override;

 protected:
  void BuildShapes(const ShapeFrame& frame, ShapeSet& out) const override;

 private:
  std::vector<Vector2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};

}  // namespace engine
