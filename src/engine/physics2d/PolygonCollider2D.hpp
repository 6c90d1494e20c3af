#pragma once
// A polygon outline in local space (plus offset), either winding. Concave outlines are split
// into convex pieces of at most 8 vertices; an outline that crosses itself is replaced by its
// convex hull.
#include <vector>

#include "engine/physics2d/Collider2D.hpp"

namespace engine {

class PolygonCollider2D final : public Collider2D {
 public:
  ENGINE_COMPONENT(PolygonCollider2D)

  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);

  void Fields(FieldVisitor& v) override;

 protected:
  void BuildShapes(const ShapeFrame& frame, ShapeSet& out) const override;

 private:
  std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
