#pragma once
// A perspective camera frozen for one frame: the pose, the lens and the pixel size of the screen.
// All conversions between world, viewport (0..1 from the bottom-left) and screen pixels (origin
// bottom-left, y up) go through here. Screen and viewport points carry in z the depth: the
// distance in front of the camera along its view axis (its forward, +z for a level camera).
#include "engine/core/Quaternion.hpp"

namespace engine {

struct Ray {
  Vector3 origin;
  Vector3 direction;  ///< unit length
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class CameraView {
 public:
  CameraView() = default;
  /// fieldOfView: vertical, degrees, clamped to [0.01, 179]. Sizes below one pixel count as one.
  CameraView(const Vector3& position, const Quaternion& rotation, float fieldOfView, float nearClip, float farClip,
             float widthPixels, float heightPixels);

  const Vector3& position() const { return position_; }
  const Quaternion& rotation() const { return rotation_; }
  float fieldOfView() const { return fieldOfView_; }
  float nearClip() const { return near_; }
  float farClip() const { return far_; }
  float width() const { return width_; }
  float height() const { return height_; }
  float aspect() const { return width_ / height_; }

  /// World point in the camera's frame: x right, y up, z the depth.
  Vector3 ToCameraSpace(const Vector3& world) const { return inverse_ * (world - position_); }
  Vector3 FromCameraSpace(const Vector3& local) const { return position_ + rotation_ * local; }

  Vector3 WorldToViewport(const Vector3& world) const;
  Vector3 ViewportToWorld(const Vector3& viewport) const;
  Vector3 WorldToScreen(const Vector3& world) const;
  Vector3 ScreenToWorld(const Vector3& screen) const;
  /// From the camera's position through a screen point.
  Ray ScreenPointToRay(Vector2 screen) const;

  /// Pixels one world unit spans, seen face-on at this depth; 0 at or behind the camera.
  float PixelsPerUnit(float depth) const;
  /// Depth within the near and far planes.
  bool InDepthRange(float depth) const { return depth >= near_ && depth <= far_; }

 private:
  Vector3 position_;
  Quaternion rotation_, inverse_;
  float fieldOfView_ = 60.0f, near_ = 0.3f, far_ = 1000.0f;
  float width_ = 1.0f, height_ = 1.0f;
  float tanHalf_ = 0.57735027f;
};

}  // namespace engine
