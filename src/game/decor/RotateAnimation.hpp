#pragma once
// Sets the world rotation each frame from three curves of Euler angles (degrees) over a curve
// time that runs at `speed` times game time.
#include <vector>

#include "engine/core/AnimationCurve.hpp"
#include "engine/core/Component.hpp"
#include "engine/render/CurveKeys.hpp"

namespace game {

class RotateAnimation : public engine::Component {
 public:
  ENGINE_COMPONENT(RotateAnimation)

  std::vector<engine::CurveKey> xRotation, yRotation, zRotation;
  float speed = 1.0f;
  float t = 0.0f;
  /// Curves hold their end values; with loop the curve time wraps at the last key (idle loops).
  bool loop = false;

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

 private:
  float CurveTime(const engine::AnimationCurve& c) const;
  engine::AnimationCurve x_, y_, z_;
};

}  // namespace game
