#pragma once
// A UI graphic that draws nothing but still catches presses over its rect: an invisible input
// area that costs no drawing.
#include "engine/ui/Graphic.hpp"

namespace game {

class NonDrawingGraphic : public engine::Graphic {
 public:
  ENGINE_COMPONENT(NonDrawingGraphic)

  void Draw(engine::RenderBackend&, float) override {}
};

}  // namespace game
