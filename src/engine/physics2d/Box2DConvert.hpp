#pragma once
// Conversions between engine values and Box2D's, kept in one place.
#include <box2d/b2_math.h>

#include <cmath>

#include "engine/core/Mathf.hpp"
#include "engine/core/Quaternion.hpp"
#include "engine/core/Vector.hpp"

namespace engine::b2conv {

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

/// Rotation about z of a 3D rotation, in radians (-pi, pi]: the angle of its x axis projected on
/// the plane. Tilts about x and y (facing flips) do not count.
inline float ZAngle(const Quaternion& q) {
  Vector3 r = q * Vector3::right();
  if (r.x * r.x + r.y * r.y < 1e-12f) return 0.0f;
  return std::atan2(r.y, r.x);
}

/// a - b wrapped to (-pi, pi].
inline float WrapDelta(float a, float b) {
  float d = std::remainder(a - b, 2.0f * Mathf::PI);
  return d <= -Mathf::PI ? d + 2.0f * Mathf::PI : d;
}

/// q turned about world z so that ZAngle(result) == angle, keeping its tilt.
inline Quaternion WithZAngle(const Quaternion& q, float angle) {
  float delta = WrapDelta(angle, ZAngle(q));
  if (delta == 0.0f) return q;
  return (Quaternion::AngleAxis(delta * Mathf::Rad2Deg, Vector3::forward()) * q).normalized();
}

inline bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace engine::b2conv
