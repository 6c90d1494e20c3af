#pragma once
// Building blocks for collider geometry (internal to the physics layer). A collider describes
// itself in its object's local space; ShapeFrame maps that into the space of the body it sits
// on, and ShapeSet collects the Box2D shapes plus the mass they stand for.
#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_shape.h>

#include <vector>

#include "engine/core/ScratchList.hpp"
#include "engine/core/Vector.hpp"

namespace engine {

/// Affine map from the collider's local space into body space.
struct ShapeFrame {
  b2Vec2 origin{0.0f, 0.0f};
  b2Vec2 ax{1.0f, 0.0f}, ay{0.0f, 1.0f};  // world-rotated unit x and y of the collider, in body space
  Vector2 scale{1.0f, 1.0f};             // lossy scale x and y (signed)

  /// A point already scaled to world size, in the collider's rotated frame.
  b2Vec2 Scaled(Vector2 q) const { return origin + q.x * ax + q.y * ay; }
  /// A local point (scaled by the object's lossy scale).
  b2Vec2 Local(Vector2 p) const { return Scaled({p.x * scale.x, p.y * scale.y}); }
  float RadiusScale() const;
};

struct ShapePiece {
  b2Shape::Type type = b2Shape::e_circle;
  b2CircleShape circle;
  b2PolygonShape polygon;
  b2EdgeShape edge;
  std::vector<b2Vec2> chain;  // one-sided chain, solid on its right looking along it
  b2Vec2 chainPrev{0, 0}, chainNext{0, 0};
};

struct ShapeSet {
  std::vector<ShapePiece> pieces;
  /// Mass at density 1 with center holding the mass-weighted sum of centres. Builders whose
  /// pieces overlap (capsules, rounded boxes) add the true shape's mass, not their pieces'.
  b2MassData unitMass{0.0f, b2Vec2(0.0f, 0.0f), 0.0f};

  /// Each Add* validates its input and adds nothing for a degenerate shape.
  void AddCircle(b2Vec2 center, float radius);
  /// A convex polygon (any winding); false when degenerate.
  bool AddPolygon(const b2Vec2* points, int count);
  /// A box given by its four corners in order (any winding).
  void AddBox(const b2Vec2 corners[4]);
  /// Capsule between two centres with a radius: a box and two circles, mass of the true capsule.
  void AddCapsule(b2Vec2 a, b2Vec2 b, float radius);
  /// Box of half extents (hx, hy) around center with axes u, v, its edges rounded by radius
  /// (the box grows by radius): two boxes and four circles, mass of the true shape.
  void AddRoundedBox(b2Vec2 center, b2Vec2 u, b2Vec2 v, float hx, float hy, float radius);
  /// A two-sided open chain of points: two one-sided chains facing both ways.
  void AddTwoSidedChain(const std::vector<b2Vec2>& points);

  /// Mass data of the whole set at this density (about the body origin).
  b2MassData MassAt(float density) const;
};

/// A ShapeSet whose pieces' room is kept between builds, so re-making shapes in play allocates
/// nothing once it has grown (nested builds take their own room).
class ScratchShapeSet {
 public:
  ScratchShapeSet() { set_.pieces.swap(room_.get()); }
  ~ScratchShapeSet() {
    set_.pieces.clear();
    set_.pieces.swap(room_.get());
  }
  ScratchShapeSet(const ScratchShapeSet&) = delete;
  ScratchShapeSet& operator=(const ScratchShapeSet&) = delete;
  ShapeSet& get() { return set_; }

 private:
  ScratchList<ShapePiece> room_;
  ShapeSet set_;
};

/// Area of a polygon; positive when counter-clockwise.
float SignedArea(const std::vector<b2Vec2>& poly);

}  // namespace engine
