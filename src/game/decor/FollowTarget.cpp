/*
 * Applies the easing in LateUpdate, moving first and turning afterwards, so the look direction is
 * taken from the new position.
 */
#include "game/decor/FollowTarget.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

namespace game {

void FollowTarget::Fields(engine::FieldVisitor& v) {
  v("target", target);
  v("offset", offset);
  v("followSpeed", followSpeed);
  v("lookAtTarget", lookAtTarget);
}

void FollowTarget::ApplyCurrentAsOffset() {
  if (const engine::Transform* t = target.get()) offset = transform().position() - t->position();
}

void FollowTarget::LateUpdate() {
  const engine::Transform* t = target.get();
  if (!t) return;
  // At speed 3 a 1/60 s frame covers 0.05 of the gap; a 0.5 s frame would give 1.5 and is held to
  // 1, so it can't overshoot.
  const float k = std::clamp(followSpeed * engine::Time::deltaTime(), 0.0f, 1.0f);
  const engine::Vector3 at = transform().position();
  transform().SetPosition(at + (t->position() + offset - at) * k);
  if (lookAtTarget) transform().LookAt(t->position());
}

}  // namespace game
