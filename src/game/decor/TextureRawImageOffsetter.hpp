#pragma once
// Scrolls the raw image on its object: the uv rect keeps its size, its corner = game time x
// direction (the texture repeats).
#include "engine/core/Component.hpp"
#include "engine/core/Vector.hpp"

namespace engine {
class RawImage;
}

namespace game {

class TextureRawImageOffsetter : public engine::Component {
 public:
  ENGINE_COMPONENT(TextureRawImageOffsetter)

  engine::Vector2 direction{};  ///< uv offset per second
  engine::Ref<engine::RawImage> rend;

  void Fields(engine::FieldVisitor& v) override { v("direction", direction); }
  void Start() override;
  void Update() override;
};

}  // namespace game
