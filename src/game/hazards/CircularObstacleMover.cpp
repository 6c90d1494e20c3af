/*
 * Fixes the circle once from the starting position and the centre offset, then each frame places
 * the object by sine and cosine and advances the angle. Only x and y are driven; z keeps whatever
 * value the object has.
 */
#include "game/hazards/CircularObstacleMover.hpp"

#include <cmath>

#include "engine/core/Mathf.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

namespace game {

void CircularObstacleMover::Fields(engine::FieldVisitor& v) {
  v("circleCenter", circleCenter);
  v("moveSpeed", moveSpeed);
}

void CircularObstacleMover::InitValues() {
  startingPos = transform().position();
  worldCircleCenter = startingPos + circleCenter;
  startingRadius = engine::Vector3::Distance(startingPos, worldCircleCenter);
  const engine::Vector3 out = startingPos - worldCircleCenter;
  const double len = std::sqrt(static_cast<double>(out.x) * out.x + static_cast<double>(out.y) * out.y +
                               static_cast<double>(out.z) * out.z);
  startingAngle = 0.0f;
  // An offset of zero has no direction, so the angle stays 0 instead of dividing by zero.
  if (len >= 1e-15) {
    // Rounding could push the ratio just past 1, where acos gives NaN.
    const double c = std::clamp(static_cast<double>(out.z) / len, -1.0, 1.0);  // dot with (0, 0, 1)
    startingAngle = static_cast<float>(std::acos(c) * 180.0 / 3.14159265358979323846);
  }
  // acos yields only 0 to 180, so the side of the centre supplies the sign. Offset (2, 0, 0) gives
  // -90, and start + 2 + 2 x sin(-90) is the start again.
  if (circleCenter.x > 0.0f) startingAngle = -startingAngle;
  currentAngle = startingAngle;
}

engine::Vector3 CircularObstacleMover::GetPositionByAngle(float angle) const {
  const float a = angle * engine::Mathf::Deg2Rad;
  return {startingPos.x + circleCenter.x + startingRadius * std::sin(a),
          startingPos.y + circleCenter.y + startingRadius * std::cos(a), transform().position().z};
}

void CircularObstacleMover::Update() {
  transform().SetPosition(GetPositionByAngle(currentAngle));
  // A radius of 0 would divide by zero.
  if (startingRadius > 0.0f)
    currentAngle += engine::Time::deltaTime() * moveSpeed * 50.0f / (startingRadius * engine::Mathf::PI);
  if (currentAngle < startingAngle - 360.0f || currentAngle > startingAngle + 360.0f) currentAngle = startingAngle;
}

}  // namespace game
