/*
 * Turns trigger contacts into water state on characters: entering hands over the surface height as
 * it is at that moment, leaving ends it. Colliders without a character on the same object are
 * ignored.
 */
#include "game/freeroam/WaterBody.hpp"

#include "engine/physics3d/Collider.hpp"
#include "game/freeroam/QorCharacter.hpp"

namespace game {

void WaterBody::Fields(engine::FieldVisitor& v) {
  v("customSurfaceLevel", customSurfaceLevel);
  v("surfaceLevel", surfaceLevel, engine::kCoordinateRange);
}

void WaterBody::Start() { coll = GetComponent<engine::Collider>(); }

float WaterBody::GetYBound() {
  if (customSurfaceLevel) return surfaceLevel;
  // A call can come before Start has filled coll. If the lookup finds nothing, the last
  // surfaceLevel is returned.
  if (!coll) coll = GetComponent<engine::Collider>();
  if (engine::Collider* c = coll.get()) surfaceLevel = c->bounds().max.y;
  return surfaceLevel;
}

void WaterBody::OnTriggerEnter(engine::Collider& other) {
  if (QorCharacter* c = other.GetComponent<QorCharacter>()) c->EnterWater(GetYBound());
}

void WaterBody::OnTriggerExit(engine::Collider& other) {
  if (QorCharacter* c = other.GetComponent<QorCharacter>()) c->ExitWater();
}

}  // namespace game
