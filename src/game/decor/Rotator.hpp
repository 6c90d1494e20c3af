#pragma once
// Spins its object at a constant rate about its own axes, in game time.
#include "engine/core/Component.hpp"
#include "engine/core/Vector.hpp"

namespace game {

class Rotator : public engine::Component {
 public:
  ENGINE_COMPONENT(Rotator)

  /// Degrees per second about the object's own x, y and z axes.
  engine::Vector3 rotation{};

  void Fields(engine::FieldVisitor& v) override { v("rotation", rotation); }
  void Update() override;
};

}  // namespace game
