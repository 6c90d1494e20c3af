#pragma once
// An idle hop: after a pause (drawn once, between intervalRange.x and .y seconds) the object
// turns once about y while it rises by jumpheight and falls back; the fall starts 0.4 s into the
// turn, so with a long jumpTime it takes over before the rise has ended. Loops for ever.
#include "engine/core/Component.hpp"
#include "engine/core/Sequence.hpp"
#include "engine/core/Vector.hpp"

namespace game {

class JumpAndSpinAnimation : public engine::Component {
 public:
  ENGINE_COMPONENT(JumpAndSpinAnimation)

  float jumpheight = 1.0f;
  float jumpTime = 0.5f;
  engine::Vector2 intervalRange{0.5f, 1.0f};
  engine::Sequence seq;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void OnDestroy() override { seq.Kill(); }
};

}  // namespace game
