#pragma once
// Sets the local scale each frame from curves over a curve time that runs at `speed` times game
// time: one uniform curve, or one per axis with splitAxis.
#include <vector>

#include "engine/core/AnimationCurve.hpp"
#include "engine/core/Component.hpp"
#include "engine/render/CurveKeys.hpp"

namespace game {

class ScaleAnimation : public engine::Component {
 public:
  ENGINE_COMPONENT(ScaleAnimation)

  bool splitAxis = false;
  std::vector<engine::CurveKey> ScaleCurve, xScaleCurve, yScaleCurve, zScaleCurve;
  float speed = 1.0f;
  float t = 0.0f;
  /// Curves hold their end values; with loop the curve time wraps at the last key (idle loops).
  bool loop = false;
  bool notSplitAxis() const { return !splitAxis; }

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;

 private:
  float CurveTime(const engine::AnimationCurve& c) const;
  engine::AnimationCurve uniform_, x_, y_, z_;
};

}  // namespace game
