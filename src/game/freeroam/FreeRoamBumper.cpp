/*
 * Hands TryStun a horizontal push of length `force`, pointing from the bumper to the character;
 * other colliders are ignored.
 */
#include "game/freeroam/FreeRoamBumper.hpp"

#include "engine/physics3d/Collider.hpp"
#include "game/freeroam/QorCharacter.hpp"

namespace game {

void FreeRoamBumper::Fields(engine::FieldVisitor& v) { v("force", force, engine::FieldRange{0.0f, 1e3f}); }

void FreeRoamBumper::OnTriggerEnter(engine::Collider& other) {
  QorCharacter* c = other.GetComponent<QorCharacter>();
  if (!c) return;
  engine::Vector3 away = c->transform().position() - transform().position();
  away.y = 0.0f;
  away = away.normalized();
  // Directly above the centre there is no horizontal direction, so a fixed one is used.
  if (away.sqrMagnitude() == 0.0f) away = engine::Vector3::back();
  c->TryStun(away * force);
}

}  // namespace game
