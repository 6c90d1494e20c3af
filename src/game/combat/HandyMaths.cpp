#include "game/combat/HandyMaths.hpp"

#include <cmath>

#include "engine/core/Transform.hpp"
#include "engine/physics2d/Physics2DWorld.hpp"
#include "engine/physics3d/Physics3DWorld.hpp"

namespace game {

using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kDeg2Rad = 0.017453292f;
constexpr float kRad2Deg = 57.29578f;
constexpr float kNormalizeEpsilon = 0.00001f;
constexpr float kMinRotationDistance = 0.1f;
}  // namespace

Vector2 HandyMaths::Gravity2D() {
  if (auto* w = engine::Physics2DWorld::Current()) return w->gravity();
  return {0.0f, -9.81f};
}

Vector3 HandyMaths::Gravity3D() {
  if (auto* w = engine::Physics3DWorld::Current()) return w->gravity();
  return engine::Physics3DSettings{}.gravity;
}

// The horizontal part of gravity is ignored on purpose: flights are parabolas in y only.
Vector2 HandyMaths::EvaluateBalisticPositionByTime2D(Vector2 startingPos, Vector2 startingVel, float time) {
  float g = Gravity2D().y;
  return {startingPos.x + startingVel.x * time, startingPos.y + startingVel.y * time + ((g * time) * time) * 0.5f};
}

Vector3 HandyMaths::EvaluateBalisticPositionByTime(const Vector3& startingPos, const Vector3& startingVel, float time) {
  float g = Gravity2D().y;
  return {startingPos.x + startingVel.x * time, startingPos.y + startingVel.y * time + ((g * time) * time) * 0.5f,
          startingPos.z + startingVel.z * time};
}

// Target equal to source gives (0, 0); an angle of 0, of 90 or more, or a target far below the
// line at -angle gives a not-a-number speed. The arrow replaces such a launch by straight up.
Vector2 HandyMaths::CalcBallisticVelocityVector2D(Vector2 source, Vector2 target, float angle, float gravityScale) {
  float dx = target.x - source.x;
  float dy = target.y - source.y;
  float a = angle * kDeg2Rad;
  float k = std::tan(a);
  float d = std::sqrt(dx * dx + dy * dy);
  float g = Gravity2D().magnitude() * gravityScale;
  float speed = std::sqrt(((d + dy / k) * g) / std::sin(2.0f * a));
  float rise = d * k;
  float l = std::sqrt(dx * dx + rise * rise);
  Vector2 dir = l > kNormalizeEpsilon ? Vector2{dx / l, rise / l} : Vector2{0.0f, 0.0f};
  return dir * speed;
}

Vector3 HandyMaths::CalcBallisticVelocityVector(const Vector3& source, const Vector3& target, float angle) {
  float dx = target.x - source.x;
  float dy = target.y - source.y;
  float dz = target.z - source.z;
  float a = angle * kDeg2Rad;
  float k = std::tan(a);
  float d = std::sqrt(dx * dx + dy * dy + dz * dz);
  float g = Gravity3D().magnitude();
  float speed = std::sqrt(((d + dy / k) * g) / std::sin(2.0f * a));
  float rise = d * k;
  float l = std::sqrt(dx * dx + rise * rise + dz * dz);
  Vector3 dir = l > kNormalizeEpsilon ? Vector3{dx / l, rise / l, dz / l} : Vector3{};
  return dir * speed;
}

engine::Quaternion HandyMaths::CalculateRotationToPosition(const engine::Transform& transform, const Vector3& to) {
  Vector3 d = transform.position() - to;
  if (d.magnitude() < kMinRotationDistance) return transform.rotation();
  // atan2 takes x first here: the angle is measured from the y axis.
  return engine::Quaternion::Euler(0.0f, 0.0f, std::atan2(d.x, d.y) * kRad2Deg + 180.0f);
}

}  // namespace game
