/*
 * Runs a repeating shot as a coroutine: Start gives the avatars their health, then the loop waits
 * and calls ShootNext for as long as it runs. Both waits are in the loop, so ShootNext can also be
 * called by itself. The only state carried between shots is next_, the place in the target list.
 */
#include "game/combat/RangeShooter.hpp"

#include "engine/core/ObjectPool.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Template.hpp"
#include "game/combat/Arrow.hpp"
#include "game/combat/Avatar.hpp"
#include "game/combat/HandyMaths.hpp"

namespace game {

void RangeShooter::Fields(engine::FieldVisitor& v) {
  v("arrowPrefab", arrowPrefab);
  v("targets", targets);
  v("interval", interval);
  v("firstDelay", firstDelay);
  v("angle", angle);
  v("initAvatars", initAvatars);
}

RangeShooter::RangeShooter() = default;
RangeShooter::~RangeShooter() = default;

void RangeShooter::Start() {
  for (auto& a : initAvatars)
    if (Avatar* avatar = a.get()) avatar->Init();
  StartRoutine(IShootLoop());
}

engine::Routine RangeShooter::IShootLoop() {
  co_await engine::WaitSeconds(firstDelay);
  for (;;) {
    ShootNext();
    // A zero or negative interval would spin without yielding a frame.
    co_await engine::WaitSeconds(interval > 0.05f ? interval : 0.05f);
  }
}

bool RangeShooter::ShootNext() {
  const engine::Template* t = arrowPrefab.get();
  if (!t || targets.empty()) return false;
  engine::Transform* target = nullptr;
  // next_ keeps counting across calls and is wrapped only here: with 3 targets, a next_ of 4 picks
  // index 1. Empty references are skipped, and the tries limit ends the search when none of them
  // is alive.
  for (size_t tries = 0; tries < targets.size() && !target; ++tries) target = targets[next_++ % targets.size()].get();
  if (!target) return false;
  engine::Vector3 from = transform().position(), to = target->position();
  engine::Vector2 src(from.x, from.y);
  engine::Vector2 vel = HandyMaths::CalcBallisticVelocityVector2D(src, engine::Vector2(to.x, to.y), angle, 1.0f);
  // The arrow starts at z 0 whatever the shooter's depth, since the aim uses only x and y.
  engine::SceneObject* obj = engine::ObjectPool::Spawn(*t, engine::Vector3(from.x, from.y, 0.0f));
  Arrow* arrow = obj ? obj->GetComponent<Arrow>() : nullptr;
  if (!arrow) return false;
  arrow->SetPositionAndVelocity(src, vel);
  arrow->Shoot(nullptr);
  return true;
}

}  // namespace game
