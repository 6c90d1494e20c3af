#pragma once
// A bumper: a character touching its trigger is stunned and thrown away from its centre.
#include "engine/core/Component.hpp"

namespace engine {
class Collider;
}

namespace game {

class FreeRoamBumper : public engine::Component {
 public:
  ENGINE_COMPONENT(FreeRoamBumper)

  /// Knock-back speed, units per second at the start of the stun.
  float force = 12.0f;

  void Fields(engine::FieldVisitor& v) override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
