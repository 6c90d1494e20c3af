#pragma once
// Scrolls the main texture of the renderer on its object: offset = game time x direction.
#include "engine/core/Component.hpp"
#include "engine/core/Vector.hpp"

namespace engine {
class Renderer;
}

namespace game {

class TextureOffsetter : public engine::Component {
 public:
  ENGINE_COMPONENT(TextureOffsetter)

  engine::Vector2 direction{};  ///< texture offset per second
  engine::Ref<engine::Renderer> rend;

  void Fields(engine::FieldVisitor& v) override { v("direction", direction); }
  void Start() override;
  void Update() override;
};

}  // namespace game
