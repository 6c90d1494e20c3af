/*
 * Turns a point outline into Box2D polygons: the points are converted through the shape frame,
 * split into convex pieces and added as one polygon per piece.
 */
#include "engine/physics2d/PolygonCollider2D.hpp"

#include "engine/physics2d/ConvexDecomposition.hpp"

namespace engine {

void PolygonCollider2D::Fields(FieldVisitor& v) {
  Collider2D::Fields(v);
  v("points", points_, kCoordinateRange);
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  GeometryChanged();
}

void PolygonCollider2D::BuildShapes(const ShapeFrame& frame, ShapeSet& out) const {
  std::vector<b2Vec2> outline;
  outline.reserve(points_.size());
  // The offset is added before the conversion, so it is in the same local space as the points.
  for (Vector2 p : points_) outline.push_back(frame.Local(p + offset()));
  for (const auto& piece : DecomposeConvex(outline)) out.AddPolygon(piece.data(), static_cast<int>(piece.size()));
}

}  // namespace engine
