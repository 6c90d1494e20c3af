#pragma once
// Swings its object back and forth between two angles at moveSpeed x 50 degrees per second, in
// game time, by setting the world rotation once per frame. The rotation shown in a frame is the
// angle reached in the previous one, so each end is overshot by at most one frame's step.
#include "engine/core/Component.hpp"
#include "engine/core/Vector.hpp"

namespace game {

class AngularObstacleMover : public engine::Component {
 public:
  ENGINE_COMPONENT(AngularObstacleMover)

  float fromAngle = -30.0f;  ///< degrees
  float toAngle = 30.0f;     ///< degrees
  /// Euler-angle weights: the rotation is axis x angle.
  engine::Vector3 axis{0.0f, 1.0f, 0.0f};
  float moveSpeed = 0.5f;
  float currentAngle = 0.0f;
  /// +1 towards toAngle, -1 back.
  int direction = 1;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override { InitValues(); }
  void Update() override;
  void InitValues() { currentAngle = fromAngle; }
};

}  // namespace game
