#pragma once
// Trades shadows for frame rate, once per run: the frame rate is judged from smoothed unscaled
// frame time (slow motion does not lower it), while the allowance of slow time is spent and
// refilled in game time. About timeToRemoveShadows seconds of frames below 25 FPS fade every
// light's shadows out over 1 s and then switch them off for good.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Tween.hpp"

namespace engine {
class Light;
}

namespace game {

class LowFPSShadowController : public engine::Component {
 public:
  ENGINE_COMPONENT(LowFPSShadowController)

  std::vector<engine::Ref<engine::Light>> lights;
  float deltaTime = 0.0f;  ///< smoothed unscaled frame time
  float lowFpsTimer = 0.0f;
  float timeToRemoveShadows = 5.0f;
  bool doFPSCheck = true;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override { fade_.Kill(); }
  void RemoveShadows();

 private:
  engine::Tween fade_;
};

}  // namespace game
