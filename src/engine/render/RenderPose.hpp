#pragma once
// Where renderers draw an object: engine::DrawPose, the physics layer's pose interpolated between
// its last two steps (header only, so rendering needs no link to physics), or the plain world
// pose of objects without a body.
#include "engine/physics2d/DrawPose.hpp"

namespace engine {

/// World point of a local point, drawn at `pose` with the transform's world scale.
inline Vector3 PoseToWorld(const Pose& pose, const Vector3& scale, const Vector3& local) {
  return pose.position + pose.rotation * Vector3::Scale(scale, local);
}

}  // namespace engine
