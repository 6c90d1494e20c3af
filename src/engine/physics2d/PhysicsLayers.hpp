#pragma once
// The 32 object layers as physics sees them: their names (process-wide, like project settings)
// and which pairs collide (one matrix per physics world). Box2D's 16 category bits are not used.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/physics2d/Physics2DTypes.hpp"

namespace engine {

class LayerNames {
 public:
  /// The name of a layer; "" when unnamed or out of range. Layer 0 is "Default".
  static const std::string& Name(int layer);
  /// The first layer with this name, or -1.
  static int Find(std::string_view name);
  /// Names a layer (out-of-range layers are ignored).
  static void Set(int layer, std::string name);
  /// Back to the defaults (only layer 0 named).
  static void Reset();
};

class LayerCollisionMatrix {
 public:
  static bool Valid(int layer) { return layer >= 0 && layer < kLayerCount; }
  /// Out-of-range layers collide with everything.
  bool Collide(int a, int b) const {
    if (!Valid(a) || !Valid(b)) return true;
    return ((ignored_[static_cast<size_t>(a)] >> b) & 1u) == 0;
  }
  bool Ignored(int a, int b) const { return !Collide(a, b); }
  /// Symmetric; returns false when nothing changed.
  bool SetIgnored(int a, int b, bool ignore);
  /// Layers that a collider on `layer` collides with.
  LayerMask CollisionMask(int layer) const { return Valid(layer) ? ~ignored_[static_cast<size_t>(layer)] : kAllLayers; }

 private:
  std::array<uint32_t, kLayerCount> ignored_{};
};

}  // namespace engine
