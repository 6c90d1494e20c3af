#pragma once
// Closed-form projectile maths. Arrows, the aim preview and the teleport look-ahead all evaluate
// positions here, so a predicted path and the real flight coincide to the last bit. Single
// precision, no allocation. Degenerate inputs give zero or not-a-number results that callers
// must tolerate (see the .cpp).
#include "engine/core/Quaternion.hpp"

namespace engine {
class Transform;
}

namespace game {

class HandyMaths {
 public:
  static engine::Vector2 EvaluateBalisticPositionByTime2D(engine::Vector2 startingPos, engine::Vector2 startingVel,
                                                          float time);
  static engine::Vector3 EvaluateBalisticPositionByTime(const engine::Vector3& startingPos,
                                                        const engine::Vector3& startingVel, float time);
  /// Launch velocity from source that reaches target at `angle` degrees above the line to it.
  static engine::Vector2 CalcBallisticVelocityVector2D(engine::Vector2 source, engine::Vector2 target, float angle,
                                                       float gravityScale);
  static engine::Vector3 CalcBallisticVelocityVector(const engine::Vector3& source, const engine::Vector3& target,
                                                     float angle);
  static engine::Quaternion CalculateRotationToPosition(const engine::Transform& transform, const engine::Vector3& to);

  /// The world gravity the formulas read at every call: the 2D physics world's, and the 3D
  /// world's for the 3D launch (each world's default when there is none).
  static engine::Vector2 Gravity2D();
  static engine::Vector3 Gravity3D();
};

}  // namespace game
