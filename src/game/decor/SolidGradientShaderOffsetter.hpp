#pragma once
// Swings the band edge ("_Position") of its renderer's solid two-colour fill about the value it
// had at start: startingOffset + offset x sin(game time x timeMultiplier).
#include "engine/core/Component.hpp"

namespace engine {
class Renderer;
}

namespace game {

class SolidGradientShaderOffsetter : public engine::Component {
 public:
  ENGINE_COMPONENT(SolidGradientShaderOffsetter)

  engine::Ref<engine::Renderer> r;
  float offset = 0.0f;          ///< swing amplitude
  float timeMultiplier = 0.0f;  ///< radians per second
  float startingOffset = 0.0f;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
};

}  // namespace game
