#pragma once
// Shows the smoothed unscaled frame time and rate on a label ("16.7 ms (60 fps)"); a positive
// targetFramerate is handed to the engine when it starts.
#include "engine/core/Component.hpp"

namespace engine {
class Label;
}

namespace game {

class FPSCounter : public engine::Component {
 public:
  ENGINE_COMPONENT(FPSCounter)

  engine::Ref<engine::Label> text;
  int targetFramerate = -1;
  float deltaTime = 0.0f;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
};

}  // namespace game
