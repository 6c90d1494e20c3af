/*
 * Adds a throwing coroutine to the walker. Each pass of the loop looks first, sets the walk flag
 * that BotWalker::FixedUpdate reads, and then poses the arms while Release takes fireballs from
 * the pool. The target point is fixed at the look, so the releases of one pass aim round the same
 * spot however far the player has moved since.
 */
#include "game/bots/BotPlagueDr.hpp"

#include "engine/core/ObjectPool.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"
#include "game/bots/LinearProjectile.hpp"
#include "game/combat/AvatarArcher.hpp"
#include "game/combat/Rigidbody2DBalance.hpp"
#include "game/effects/PoolReserve.hpp"

namespace game {

using engine::Vector3;

namespace {

Vector3 CentreOf(const Avatar& a) {
  return a.CenterTransform() ? a.CenterTransform()->position() : a.transform().position();
}

}  // namespace

void BotPlagueDr::Fields(engine::FieldVisitor& v) {
  BotWalker::Fields(v);
  v("fireballPrefab", fireballPrefab);
  v("armsOverride", armsOverride);
}

void BotPlagueDr::Init(AvatarArcher& enemyArcher) {
  BotWalker::Init(enemyArcher);
  ReservePooled(fireballPrefab, kFireballReserve, *this);
}

engine::Routine BotPlagueDr::IBrainLoop() {
  // Runs beside this loop instead of being awaited, so the looking starts without waiting for the
  // base loop to end.
  StartRoutine(Bot::IBrainLoop());
  for (;;) {
    const Avatar* own = avatar.get();
    const AvatarArcher* player = enemy.get();
    if (!own || own->Dead() || !player || player->Dead()) co_return;
    co_await engine::WaitSeconds(kLookInterval);
    const bool seen = IsPlayerInSight();
    SetAllowMove(!seen);
    if (!seen) continue;
    // Fetched again because either avatar may have gone during the wait.
    own = avatar.get();
    player = enemy.get();
    if (!own || !player) co_return;
    const Vector3 target = CentreOf(*player);
    const Vector3 d = (target - CentreOf(*own)).normalized();
    LookToDir({d.x, d.y, -1.0f});
    co_await engine::WaitSeconds(kFaceWait);
    // Poses go in pairs applied at the same instant. With four entries the fireballs leave at 0.15
    // s and 0.30 s, and a full pass takes 0.2 + 0.5 + 0.3 + 2 = 3 s.
    int posed = 0;
    for (size_t i = 0; i < armsOverride.size(); ++i) {
      armsOverride[i].ApplyOverride(kPoseSeconds);
      if (++posed < 2) continue;
      posed = 0;
      co_await engine::WaitSeconds(kReleaseWait);
      if (i < armsOverride.size()) Release(armsOverride[i], target);  // the list may change meanwhile
    }
    co_await engine::WaitSeconds(kRestSeconds);
    LookToCurrentDir();
  }
}

void BotPlagueDr::Release(const LimbOverride& pose, Vector3 target) {
  const Rigidbody2DBalance* limb = pose.limb.get();
  const engine::Template* fireball = fireballPrefab.get();
  if (!limb || !fireball) return;
  const Vector3 from = limb->transform().position();
  // The offsets shift the target point, not the angle: one unit sideways is about 6 degrees at a
  // distance of 10 and 27 at 2.
  const float ox = engine::Random::Range(-kAimSpread, kAimSpread);
  const float oy = engine::Random::Range(-kAimSpread, kAimSpread);
  engine::SceneObject* obj = engine::ObjectPool::Spawn(*fireball, from, engine::Quaternion::identity());
  if (!obj) return;
  auto* projectile = obj->GetComponent<LinearProjectile>();
  if (!projectile) {
    engine::ObjectPool::Despawn(obj);  // a template without the projectile would hang there
    return;
  }
  const Vector3 d = Vector3(target.x + ox - from.x, target.y + oy - from.y, target.z - from.z).normalized();
  projectile->Init({d.x, d.y});
}

}  // namespace game
