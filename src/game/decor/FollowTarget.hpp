#pragma once
// Eases its object towards a target (plus an offset) after every per-frame update, by the
// fraction followSpeed x frame time, and optionally turns it to look at the target. A destroyed
// target leaves it where it is.
#include "engine/core/Component.hpp"
#include "engine/core/Vector.hpp"

namespace game {

class FollowTarget : public engine::Component {
 public:
  ENGINE_COMPONENT(FollowTarget)

  engine::Ref<engine::Transform> target;
  engine::Vector3 offset{};
  float followSpeed = 3.0f;
  bool lookAtTarget = true;

  void Fields(engine::FieldVisitor& v) override;
  void LateUpdate() override;
  /// offset = own world position - target's world position.
  void ApplyCurrentAsOffset();
};

}  // namespace game
