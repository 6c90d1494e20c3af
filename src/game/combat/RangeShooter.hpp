#pragma once
// Demo for the test range: every `interval` seconds it looses an arrow from its own position at
// the next of its targets, with the launch velocity HandyMaths gives for `angle`. It also does
// what a level controller would: brings a 2D physics world when the app runs none (put the
// shooter first in the scene, so the world exists before any body wakes) and inits the avatars.
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Transform.hpp"

namespace engine {
class Physics2DWorld;
}

namespace game {

class Avatar;

class RangeShooter : public engine::Component {
 public:
  ENGINE_COMPONENT(RangeShooter)
  engine::TemplateRef arrowPrefab;
  std::vector<engine::Ref<engine::Transform>> targets;
  /// Seconds between shots, and before the first one.
  float interval = 1.5f;
  float firstDelay = 0.5f;
  /// Launch angle above the line to the target, degrees.
  float angle = 30.0f;
  /// Avatars given full health (and their bars) at start.
  std::vector<engine::Ref<Avatar>> initAvatars;

  RangeShooter();
  ~RangeShooter() override;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;

  /// Looses one arrow at the next target; false when there is no arrow or no target.
  bool ShootNext();

 private:
  engine::Routine IShootLoop();
  size_t next_ = 0;
};

}  // namespace game
