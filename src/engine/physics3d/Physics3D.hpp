#pragma once
// Queries on the current 3D world (Physics3DWorld::Current()); without a world they find nothing.
#include <limits>

#include "engine/physics3d/Physics3DWorld.hpp"

namespace engine {

class Physics {
 public:
  /// The nearest collider along the ray within maxDistance (infinite: unlimited); colliders the
  /// ray starts inside are passed over.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      std::uint32_t layerMask = kDefaultRaycastLayers3D) {
    Physics3DWorld* w = Physics3DWorld::Current();
    return w && w->Raycast(origin, direction, maxDistance, hit, layerMask);
  }
};

}  // namespace engine
