#pragma once
// What OnCollisionEnter2D/Stay2D/Exit2D receive. Pointers are valid for the duration of the call
// only; keep a Ref<Collider2D> to hold on to a collider.
#include <array>

#include "engine/core/Vector.hpp"

namespace engine {

class Collider2D;
class Rigidbody2D;
class SceneObject;
class Transform;

struct ContactPoint2D {
  Vector2 point;
  /// Points from the other collider towards the receiving one (a ball landing on a floor gets (0, 1)).
  Vector2 normal;
  /// Negative when the shapes overlap.
  float separation = 0.0f;
};

struct Collision2D {
  static constexpr int kMaxContacts = 8;

  /// The other collider and its body (empty when it has none).
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  /// The receiving side's own collider and body.
  Collider2D* otherCollider = nullptr;
  Rigidbody2D* otherRigidbody = nullptr;
  /// Velocity of the other side relative to the receiving side at the contact, in units/s: the
  /// other body's point velocity minus the own body's. On enter it is the velocity just before
  /// the impact was solved. A ball falling at 10 onto a floor gets (0, 10); the floor (0, -10).
  Vector2 relativeVelocity;
  /// Average contact normal (same orientation as the contact points' normals); zero on exit.
  Vector2 normal;
  int contactCount = 0;
  std::array<ContactPoint2D, kMaxContacts> contacts{};

  const ContactPoint2D& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
  /// The other side's object and transform.
  SceneObject& gameObject() const;
  Transform& transform() const;
};

}  // namespace engine
