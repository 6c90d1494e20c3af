/*
 * Stores the effect's pose in the space of the followed transform and rebuilds the world pose from
 * it on each LateUpdate. Scale is not copied.
 */
#include "game/effects/AttachableEffectObject.hpp"

namespace game {

void AttachableEffectObject::Fields(engine::FieldVisitor& v) {
  EffectObject::Fields(v);
  v("attachedTransform", attachedTransform);
  v("attachedLocalPos", attachedLocalPos);
  v("attachedLocalRot", attachedLocalRot);
}

void AttachableEffectObject::AttachTo(engine::Transform* to) {
  attachedTransform.Reset(to);
  if (!to) return;
  attachedLocalPos = to->InverseTransformPoint(transform().position());
  // Rotation relative to the target: target at 90 degrees about z and effect at 120 store 30.
  attachedLocalRot = engine::Quaternion::Inverse(to->rotation()) * transform().rotation();
}

void AttachableEffectObject::LateUpdate() {
  engine::Transform* to = attachedTransform.get();
  if (!to) return;
  transform().SetPositionAndRotation(to->TransformPoint(attachedLocalPos), to->rotation() * attachedLocalRot);
}

}  // namespace game
