#pragma once
// Small value types of the 3D physics layer.
#include <cstdint>
#include <string_view>

#include "engine/core/Fields.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Vector.hpp"

namespace engine {

class Collider;
class Rigidbody;

/// An axis-aligned box in world space.
struct Bounds {
  Vector3 min;
  Vector3 max;
  Vector3 center() const { return (min + max) * 0.5f; }
  Vector3 size() const { return max - min; }
};

enum class ForceMode { Force, Impulse, Acceleration, VelocityChange };

template <>
struct EnumNames<ForceMode> {
  static constexpr std::string_view names[] = {"Force", "Impulse", "Acceleration", "VelocityChange"};
};

/// What a character controller touched during its last Move.
enum CollisionFlags : std::uint8_t { CollisionNone = 0, CollisionSides = 1, CollisionAbove = 2, CollisionBelow = 4 };

/// The first collider a ray met.
struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0.0f;
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;
};

/// One touching pair of solid colliders after a physics step. `normal` points from b towards a;
/// `impulse` is the total normal impulse of the pair's points in that step.
struct ContactPair3D {
  Ref<Collider> a;
  Ref<Collider> b;
  Vector3 point;
  Vector3 normal;
  float impulse = 0.0f;
};

}  // namespace engine
