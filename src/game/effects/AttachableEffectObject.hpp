#pragma once
// An effect that follows a transform as if it were its child; when the transform is destroyed
// the effect stays where it was.
#include "engine/core/Transform.hpp"
#include "game/effects/EffectObject.hpp"

namespace game {

class AttachableEffectObject : public EffectObject {
 public:
  ENGINE_COMPONENT(AttachableEffectObject)
  engine::Ref<engine::Transform> attachedTransform;
  engine::Vector3 attachedLocalPos;
  engine::Quaternion attachedLocalRot;

  void Fields(engine::FieldVisitor& v) override;
  /// Starts following `to`, keeping the current relative placement.
  void AttachTo(engine::Transform* to);
  void LateUpdate() override;
  void OnDespawned() override { attachedTransform.Reset(); }
};

}  // namespace game
