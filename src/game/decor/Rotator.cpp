#include "game/decor/Rotator.hpp"

#include "engine/core/Quaternion.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

namespace game {

void Rotator::Update() {
  const float dt = engine::Time::deltaTime();
  if (dt == 0.0f || rotation == engine::Vector3{}) return;
  engine::Transform& t = transform();
  // Right-multiplied: the turn is about the object's own axes, not the parent's.
  t.SetLocalRotation(t.localRotation() * engine::Quaternion::Euler(rotation * dt));
}

}  // namespace game
