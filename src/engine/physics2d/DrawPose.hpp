#pragma once
// Where to draw an object this frame.
//
// Physics moves bodies in fixed steps (50 per second, fewer in slow motion: at time scale 0.25
// one step falls on about every fifth frame). Renderers draw every object at
//   engine::Pose p = engine::DrawPose(transform);
// instead of reading transform.position()/rotation(). For an object that carries an
// interpolating Rigidbody2D, or sits below one, the pose is the body's pose blended between the
// last two steps by Time::fixedStepFraction(), with the object's place relative to the body kept.
// Anything else, and a body whose transform was moved since the last step, gets its plain world
// pose. Drawing lags the simulation by less than one step.
//
// Header only, so renderers need no link to the physics module: the physics world installs the
// interpolation when it is created and removes it when it goes.
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

struct Pose {
  Vector3 position;
  Quaternion rotation;
};

namespace detail {
using DrawPoseFn = Pose (*)(const Transform&, float fraction);
inline DrawPoseFn g_drawPoseProvider = nullptr;
}  // namespace detail

inline Pose DrawPose(const Transform& t) {
  if (detail::g_drawPoseProvider) return detail::g_drawPoseProvider(t, Time::fixedStepFraction());
  return {t.position(), t.rotation()};
}

}  // namespace engine
