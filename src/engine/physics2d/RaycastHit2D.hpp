#pragma once
// Result of a 2D ray or circle cast. Holds Refs, so a hit kept past the frame reads as empty once
// its collider is destroyed.
#include "engine/core/Ref.hpp"
#include "engine/core/Vector.hpp"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

struct RaycastHit2D {
  /// Where the cast met the collider's surface (for a cast that starts inside: the origin).
  Vector2 point;
  /// Surface normal at point, pointing out of the collider (for a cast that starts inside:
  /// the opposite of the cast direction).
  Vector2 normal;
  /// Circle casts: the circle's centre at the hit. Ray casts: equal to point.
  Vector2 centroid;
  /// Distance travelled along the cast, and that distance over the cast's length (0..1).
  float distance = 0.0f;
  float fraction = 0.0f;
  Ref<Collider2D> collider;
  /// The collider's attached body; empty for colliders without one.
  Ref<Rigidbody2D> rigidbody;

  Transform* transform() const;
  explicit operator bool() const { return collider.get() != nullptr; }
};

}  // namespace engine
