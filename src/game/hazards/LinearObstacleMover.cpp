/*
 * Steps towards the current target each frame and, on arrival, picks the next waypoint, wrapping
 * at the end. Start stores the origin in the space localPosition selects, so changing that flag
 * later would mix two spaces.
 */
#include "game/hazards/LinearObstacleMover.hpp"

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

namespace game {

void LinearObstacleMover::Fields(engine::FieldVisitor& v) {
  v("to", to);
  v("moveSpeed", moveSpeed);
  v("localPosition", localPosition);
}

engine::Vector3 LinearObstacleMover::Position() const {
  return localPosition ? transform().localPosition() : transform().position();
}

void LinearObstacleMover::SetPosition(const engine::Vector3& p) {
  localPosition ? transform().SetLocalPosition(p) : transform().SetPosition(p);
}

engine::Vector3 LinearObstacleMover::GetPositionByIndex(int i) const {
  if (to.empty()) return startingPos;  // nothing to visit: it stays put
  return to[static_cast<size_t>(i) % to.size()] + startingPos;
}

void LinearObstacleMover::Start() {
  startingPos = Position();
  target = GetPositionByIndex(0);
}

void LinearObstacleMover::Update() {
  // MoveTowards stops at the target, so any distance left over in the arriving frame is dropped
  // and the next leg begins a frame later.
  SetPosition(engine::Vector3::MoveTowards(Position(), target, engine::Time::deltaTime() * moveSpeed));
  // 1e-10 squared means within 0.00001 units. The empty test protects the modulo below from a zero
  // size.
  if ((Position() - target).sqrMagnitude() < 1e-10f && !to.empty()) {
    goingIndex = (goingIndex + 1) % static_cast<int>(to.size());
    target = GetPositionByIndex(goingIndex);
  }
}

}  // namespace game
