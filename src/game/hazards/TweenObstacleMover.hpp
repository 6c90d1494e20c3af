#pragma once
// Moves its object through a loop of waypoints (offsets from its starting world position) with
// one eased move tween per leg; each leg takes the duration and ease of the waypoint it ends at.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ease.hpp"
#include "engine/core/Tween.hpp"
#include "engine/core/Vector.hpp"

namespace game {

class TweenObstacleMover : public engine::Component {
 public:
  ENGINE_COMPONENT(TweenObstacleMover)

  struct Target {
    engine::Vector3 to;
    engine::EaseType tweenEase = engine::EaseType::Linear;
    float duration = 0.5f;  ///< seconds of the leg that ends here
    void Fields(engine::FieldVisitor& v) {
      v("to", to);
      v("tweenEase", tweenEase);
      v("duration", duration);
    }
  };

  /// At least one.
  std::vector<Target> targets{Target{}, Target{}};
  int goingIndex = 0;
  engine::Vector3 startingPos;
  Target target;

  void Fields(engine::FieldVisitor& v) override { v("targets", targets); }
  void Start() override;
  /// The leg waits while the object is inactive and goes with the component.
  void OnEnable() override { leg_.Play(); }
  void OnDisable() override { leg_.Pause(); }
  void OnDestroy() override { leg_.Kill(); }
  void BeginLeg();
  void OnTweenComplete();
  engine::Vector3 GetPositionByIndex(int i) const;

 private:
  engine::Tween leg_;
};

}  // namespace game
