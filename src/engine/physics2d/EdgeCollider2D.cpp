/*
 * Hands its points, shifted by the offset and converted by the shape frame, to Box2D as a
 * two-sided chain.
 */
#include "engine/physics2d/EdgeCollider2D.hpp"

namespace engine {

void EdgeCollider2D::Fields(FieldVisitor& v) {
  Collider2D::Fields(v);
  v("points", points_, kCoordinateRange);
}

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  // Called last, once the new points are in place.
  GeometryChanged();
}

void EdgeCollider2D::BuildShapes(const ShapeFrame& frame, ShapeSet& out) const {
  std::vector<b2Vec2> line;
  line.reserve(points_.size());
  for (Vector2 p : points_) line.push_back(frame.Local(p + offset()));
  out.AddTwoSidedChain(line);
}

}  // namespace engine
