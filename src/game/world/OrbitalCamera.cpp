/*
 * Converts mouse or first-touch drags into viewport-sized steps and swings the camera around the
 * target by them. StartMove sets the reference point, and each Move applies the difference from it
 * and stores the new one. Without a camera, both return early.
 */
#include "game/world/OrbitalCamera.hpp"

#include <algorithm>

#include "engine/core/Input.hpp"
#include "engine/core/Mathf.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"

namespace game {

using engine::Vector3;

void OrbitalCamera::Fields(engine::FieldVisitor& v) {
  v("minDistance", minDistance);
  v("maxDistance", maxDistance);
  v("cam", cam);
  v("DistanceToTarget", distanceToTarget_);
  v("Target", target_);
}

void OrbitalCamera::Update() {
  using engine::Input;
  bool down = Input::GetMouseButtonDown(0);
  bool held = Input::GetMouseButton(0);
  engine::Vector2 p = Input::mousePosition();
  if (Input::touchCount() > 0) {
    const engine::Touch t = Input::GetTouch(0);
    p = t.position;
    down = down || t.phase == engine::TouchPhase::Began;
    held = held || (t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled);
  }
  // Runs before Move, so the frame of the press yields a zero delta instead of a jump from the
  // last drag's end.
  if (down) StartMove({p.x, p.y, 0.0f});
  if (held) Move({p.x, p.y, 0.0f});
}

Vector3 OrbitalCamera::ToViewport(const Vector3& s) const {
  // Same mapping as the camera's own conversions: the full screen is the viewport.
  const float w = static_cast<float>(std::max(1, engine::Screen::width()));
  const float h = static_cast<float>(std::max(1, engine::Screen::height()));
  return {s.x / w, s.y / h, s.z};
}

void OrbitalCamera::StartMove(const Vector3& screenPosition) {
  if (!cam) return;
  previousPosition_ = ToViewport(screenPosition);
}

void OrbitalCamera::Move(const Vector3& screenPosition) {
  engine::Camera* c = cam.get();
  if (!c) return;
  const Vector3 v = ToViewport(screenPosition);
  const Vector3 delta = previousPosition_ - v;
  engine::Transform& t = c->transform();
  const Vector3 pos = t.position();
  const engine::Quaternion rot = t.rotation();
  MoveCameraByDirection(delta);
  // An up vector pointing below the horizon means the camera has tipped over, so the saved pose is
  // restored and only the horizontal part applied.
  if (t.up().y < 0.0f) {
    t.SetPositionAndRotation(pos, rot);
    MoveCameraByDirection({delta.x, 0.0f, delta.z});
  }
  previousPosition_ = v;
}

void OrbitalCamera::MoveCameraByDirection(const Vector3& direction) {
  engine::Camera* c = cam.get();
  if (!c) return;
  engine::Transform& t = c->transform();
  // The order matters: turn while standing on the target, then back away along the camera's own z
  // axis, which leaves the target straight ahead. Pitch uses the camera's own axis and yaw the
  // world's, so turning sideways adds no roll.
  t.SetPosition(target_);
  t.Rotate({1.0f, 0.0f, 0.0f}, direction.y * 180.0f, engine::Space::Self);
  t.Rotate({0.0f, 1.0f, 0.0f}, direction.x * -180.0f, engine::Space::World);
  t.Translate({0.0f, 0.0f, -distanceToTarget_}, engine::Space::Self);
}

void OrbitalCamera::RefreshLocation() {
  // Starting and moving at the same point gives a zero delta, so only the distance and target take
  // effect.
  StartMove({});
  Move({});
}

void OrbitalCamera::CalculateDistanceBasedOnWorldDimensions(int columns, int rows, int depths) {
  const int m = std::max({columns, rows, depths});
  if (m <= 5) {
    distanceToTarget_ = kSmallWorldDistance;
    return;
  }
  // With the default distances, a largest dimension of 6 gives 11, 7 gives 12, and 8 or more gives
  // 13.
  distanceToTarget_ =
      minDistance + engine::Mathf::Clamp01(static_cast<float>(m - 5) / 3.0f) * (maxDistance - minDistance);
}

}  // namespace game
