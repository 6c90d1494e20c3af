#pragma once
// Small value types shared by the 2D physics layer. Units: metres, seconds, kilograms; angles
// at the API are degrees, counter-clockwise positive (Box2D works in radians inside).
#include <cstdint>
#include <string_view>

#include "engine/core/Fields.hpp"
#include "engine/core/Vector.hpp"

namespace engine {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
template <>
struct EnumNames<RigidbodyType2D> {
  static constexpr std::string_view names[] = {"Dynamic", "Kinematic", "Static"};
};

/// Force: continuous, applied over the next step. Impulse: an instant change of momentum.
enum class ForceMode2D { Force, Impulse };
template <>
struct EnumNames<ForceMode2D> {
  static constexpr std::string_view names[] = {"Force", "Impulse"};
};

enum class CapsuleDirection2D { Vertical, Horizontal };
template <>
struct EnumNames<CapsuleDirection2D> {
  static constexpr std::string_view names[] = {"Vertical", "Horizontal"};
};

/// A 32-bit set of layers: bit n stands for layer n.
using LayerMask = uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr int kLayerCount = 32;

/// Axis-aligned box in world units.
struct Bounds2D {
  Vector2 min, max;
  Vector2 center() const { return (min + max) * 0.5f; }
  Vector2 size() const { return max - min; }
  Vector2 extents() const { return (max - min) * 0.5f; }
  bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

/// A planar pose: position and rotation about z in degrees.
struct Pose2D {
  Vector2 position;
  float rotation = 0.0f;
};

}  // namespace engine
