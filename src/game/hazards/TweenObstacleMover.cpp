/*
 * Runs as a chain without a per-frame update: BeginLeg starts a tween, its completion advances the
 * index around the list and begins the next leg.
 */
#include "game/hazards/TweenObstacleMover.hpp"

#include "engine/core/TransformTweens.hpp"

namespace game {

engine::Vector3 TweenObstacleMover::GetPositionByIndex(int i) const {
  if (targets.empty()) return startingPos;
  return targets[static_cast<size_t>(i) % targets.size()].to + startingPos;
}

void TweenObstacleMover::Start() {
  startingPos = transform().position();
  // OnTweenComplete takes a modulo by the list size, so no leg may start on an empty list.
  if (targets.empty()) return;  // nowhere to go
  target = targets.front();
  BeginLeg();
}

void TweenObstacleMover::BeginLeg() {
  leg_ = engine::TransformTweens::Position(transform(), GetPositionByIndex(goingIndex), target.duration)
             .SetEase(target.tweenEase)
             .OnComplete([this] { OnTweenComplete(); });
}

void TweenObstacleMover::OnTweenComplete() {
  goingIndex = (goingIndex + 1) % static_cast<int>(targets.size());
  // Must precede BeginLeg, which reads the duration and ease from target.
  target = targets[static_cast<size_t>(goingIndex)];
  BeginLeg();
}

}  // namespace game
