#pragma once
// Carries its object along a circle about a centre given as an offset from where it starts, in
// game time. Angle 0 is straight above the centre and angles grow clockwise (x right, y up);
// a centre straight beside the object starts the motion at the object's own position, any
// other centre makes the object jump onto the circle in the first frame.
#include "engine/core/Component.hpp"
#include "engine/core/Vector.hpp"

namespace game {

class CircularObstacleMover : public engine::Component {
 public:
  ENGINE_COMPONENT(CircularObstacleMover)

  engine::Vector3 circleCenter{0.0f, 0.0f, -1.0f};
  /// Degrees per second = moveSpeed x 50 / (radius x pi).
  float moveSpeed = 0.5f;
  engine::Vector3 worldCircleCenter;
  engine::Vector3 startingPos;
  float startingAngle = 0.0f;
  float startingRadius = 0.0f;
  float currentAngle = 0.0f;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override { InitValues(); }
  void Update() override;
  void InitValues();
  engine::Vector3 GetPositionByAngle(float angle) const;
};

}  // namespace game
