#pragma once
// Removes its object `time` seconds (game time) after it starts.
#include "engine/core/Component.hpp"

namespace game {

class Destroyer : public engine::Component {
 public:
  ENGINE_COMPONENT(Destroyer)

  float time = 0.0f;

  void Fields(engine::FieldVisitor& v) override { v("time", time); }
  void Start() override { StartRoutine(IDestroy()); }

 private:
  engine::Routine IDestroy();
};

}  // namespace game
