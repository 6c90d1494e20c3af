/*
 * Does the projection arithmetic between world, viewport and screen pixels for one fixed pose and
 * lens. Screen conversions only scale the viewport ones, which work in camera space, where the
 * half extents of the visible area grow with depth.
 */
#include "engine/render/CameraView.hpp"

#include <cmath>

namespace engine {
namespace {
// A point in the camera's own plane has no projection; it is pushed off by this much so the
// result stays finite (and far off screen) instead of dividing by zero.
constexpr float kMinDepth = 1e-6f;

float SafeDepth(float z) {
  if (std::fabs(z) >= kMinDepth) return z;
  return z < 0.0f ? -kMinDepth : kMinDepth;
}
}  // namespace

CameraView::CameraView(const Vector3& position, const Quaternion& rotation, float fieldOfView, float nearClip,
                       float farClip, float widthPixels, float heightPixels)
    : position_(position),
      rotation_(rotation.normalized()),
      inverse_(Quaternion::Inverse(rotation_)),
      fieldOfView_(std::isfinite(fieldOfView) ? Mathf::Clamp(fieldOfView, 0.01f, 179.0f) : 60.0f),
      near_(nearClip),
      far_(farClip),
      width_(widthPixels >= 1.0f ? widthPixels : 1.0f),
      height_(heightPixels >= 1.0f ? heightPixels : 1.0f) {
  tanHalf_ = std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
}

// With a 90 degree lens on a square screen, a camera-space point (1, 0, 2) has half extents of 2
// and lands at x = 0.5 + 0.5 * 1 / 2 = 0.75. The returned z is the true depth, not the adjusted
// divisor.
Vector3 CameraView::WorldToViewport(const Vector3& world) const {
  Vector3 c = ToCameraSpace(world);
  float z = SafeDepth(c.z);
  float halfH = z * tanHalf_, halfW = halfH * aspect();
  return {0.5f + 0.5f * c.x / halfW, 0.5f + 0.5f * c.y / halfH, c.z};
}

Vector3 CameraView::ViewportToWorld(const Vector3& v) const {
  float halfH = v.z * tanHalf_, halfW = halfH * aspect();
  return FromCameraSpace({(v.x * 2.0f - 1.0f) * halfW, (v.y * 2.0f - 1.0f) * halfH, v.z});
}

Vector3 CameraView::WorldToScreen(const Vector3& world) const {
  Vector3 v = WorldToViewport(world);
  return {v.x * width_, v.y * height_, v.z};
}

Vector3 CameraView::ScreenToWorld(const Vector3& s) const {
  return ViewportToWorld({s.x / width_, s.y / height_, s.z});
}

Ray CameraView::ScreenPointToRay(Vector2 screen) const {
  // At depth 0 every screen point falls on the camera itself and gives no direction, so a near
  // plane of zero or less is replaced by depth 1.
  Vector3 onNear = ScreenToWorld({screen.x, screen.y, near_ > 0.0f ? near_ : 1.0f});
  Vector3 dir = (onNear - position_).normalized();
  return {position_, dir == Vector3::zero() ? rotation_ * Vector3::forward() : dir};
}

float CameraView::PixelsPerUnit(float depth) const {
  // Written as a negation so that a NaN depth also gives 0.
  if (!(depth > kMinDepth)) return 0.0f;
  return height_ / (2.0f * depth * tanHalf_);
}

}  // namespace engine
