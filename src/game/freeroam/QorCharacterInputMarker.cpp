/*
 * Each frame sets the marker to the character's world position plus its raw InputDirection and 0.2
 * up; without a character it keeps its last place and visibility.
 */
#include "game/freeroam/QorCharacterInputMarker.hpp"

#include "engine/physics3d/Shape3D.hpp"
#include "game/freeroam/QorCharacter.hpp"

namespace game {

void QorCharacterInputMarker::Fields(engine::FieldVisitor& v) {
  v("character", character);
  v("rend", rend);
}

void QorCharacterInputMarker::Update() {
  QorCharacter* c = character.get();
  if (!c) return;
  transform().SetPosition(c->transform().position() + c->InputDirection + engine::Vector3{0.0f, 0.2f, 0.0f});
  if (engine::Shape3D* r = rend.get()) r->SetEnabled(c->IsMoving);
}

}  // namespace game
