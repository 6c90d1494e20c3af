#pragma once
// The studio presentation of the splash scene: the "Brellow" mark fades and springs in, its
// underline sweeps out, and after a short hold the splash controller is told it is over.
#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class CanvasGroup;
}

namespace Brellow {

class BrellowSplashScreen;

class SplashPresentation : public engine::Component {
 public:
  ENGINE_COMPONENT(SplashPresentation)

  engine::Ref<BrellowSplashScreen> splash;
  engine::Ref<engine::CanvasGroup> markGroup;  // fades the whole mark
  engine::Ref<engine::Transform> title;        // springs from titleStartScale to 1
  engine::Ref<engine::Transform> underline;    // sweeps out along x
  float titleStartScale = 0.6f;
  float fadeIn = 0.5f;  // seconds
  float hold = 1.0f;    // seconds between the sweep and the end

  /// Seconds from start to OnPresentationComplete.
  float TotalTime() const { return fadeIn + kSweep + hold; }

  void Start() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  static constexpr float kSweep = 0.4f;
  engine::Routine IPresent();
};

}  // namespace Brellow
