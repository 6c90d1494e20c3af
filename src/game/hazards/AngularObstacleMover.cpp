/*
 * Each frame shows currentAngle as a rotation, then advances it and turns round past either end.
 */
#include "game/hazards/AngularObstacleMover.hpp"

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

namespace game {

void AngularObstacleMover::Fields(engine::FieldVisitor& v) {
  v("fromAngle", fromAngle);
  v("toAngle", toAngle);
  v("axis", axis);
  v("moveSpeed", moveSpeed);
}

void AngularObstacleMover::Update() {
  transform().SetRotation(engine::Quaternion::Euler(axis * currentAngle));
  currentAngle += engine::Time::deltaTime() * moveSpeed * 50.0f * static_cast<float>(direction);
  // The direction is part of the test so an overshoot turns it only once: at 30.4 the angle may
  // still exceed toAngle next frame, but direction is already -1.
  if (direction == -1 && currentAngle < fromAngle)
    direction = 1;
  else if (direction == 1 && currentAngle > toAngle)
    direction = -1;
}

}  // namespace game
