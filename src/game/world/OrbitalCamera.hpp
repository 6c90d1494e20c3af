#pragma once
// Orbits a camera about a target point while the player drags: a drag across the whole viewport
// width turns the view by 180 degrees. The vertical part of a drag is dropped whenever it would
// tip the camera over the top or bottom of its orbit.
#include "engine/core/Component.hpp"
#include "engine/core/Fields.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Vector.hpp"

namespace engine {
class Camera;
}  // namespace engine

namespace game {

class OrbitalCamera : public engine::Component {
 public:
  ENGINE_COMPONENT(OrbitalCamera)

  /// DistanceToTarget for a world whose largest dimension is this or less.
  static constexpr float kSmallWorldDistance = 10.0f;

  float minDistance = 10.0f;
  float maxDistance = 13.0f;
  engine::Ref<engine::Camera> cam;

  float DistanceToTarget() const { return distanceToTarget_; }
  void SetDistanceToTarget(float d) { distanceToTarget_ = d; }
  engine::Vector3 Target() const { return target_; }
  void SetTarget(const engine::Vector3& t) { target_ = t; }
  engine::Vector3 previousPosition() const { return previousPosition_; }

  void Fields(engine::FieldVisitor& v) override;
  void Update() override;

  /// screenPosition in pixels from the bottom-left.
  void StartMove(const engine::Vector3& screenPosition);
  void Move(const engine::Vector3& screenPosition);
  /// Places the camera on its orbit for a drag of `direction` in viewport units.
  void MoveCameraByDirection(const engine::Vector3& direction);
  /// Re-places the camera at DistanceToTarget from Target without turning it.
  void RefreshLocation();
  void CalculateDistanceBasedOnWorldDimensions(int columns, int rows, int depths);

 private:
  engine::Vector3 ToViewport(const engine::Vector3& screenPosition) const;

  float distanceToTarget_ = 10.0f;
  engine::Vector3 target_{};
  engine::Vector3 previousPosition_{};
};

}  // namespace game
