/*
 * Adds rock throwing to the walker: a second routine, started by Init, waits for sight of the
 * player, holds a wind-up pose and launches a pooled rock at the player's centre.
 */
#include "game/bots/BotGolem.hpp"

#include "engine/core/ObjectPool.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"
#include "game/bots/GolemRockProjectile.hpp"
#include "game/combat/AvatarArcher.hpp"
#include "game/effects/PoolReserve.hpp"

namespace game {

void BotGolem::Fields(engine::FieldVisitor& v) {
  BotWalker::Fields(v);
  v("rockPrefab", rockPrefab);
  v("limbOverrides", limbOverrides);
}

void BotGolem::Init(AvatarArcher& enemyArcher) {
  BotWalker::Init(enemyArcher);
  ReservePooled(rockPrefab, kRockReserve, *this);
  // Started after the base Init because Bot::Init stops all routines, which would end a loop begun
  // earlier.
  StartRoutine(ILaunchRocksLoop());
}

void BotGolem::OnDead(Avatar& deadAvatar) {
  BotWalker::OnDead(deadAvatar);
  // Ends the throwing loop even in mid wind-up, so a dead golem does not finish its throw.
  StopAllRoutines();
}

engine::Routine BotGolem::ILaunchRocksLoop() {
  co_await engine::WaitSeconds(kFirstWait);
  for (;;) {
    const Avatar* own = avatar.get();
    if (!own || own->Dead()) co_return;
    while (!IsPlayerInSight()) co_await engine::WaitSeconds(kSightRetry);
    // The pose lasts exactly as long as the wait below, so the limbs are let go about when the
    // rock leaves.
    for (const LimbOverride& o : limbOverrides) o.ApplyOverride(kWindUpSeconds);
    co_await engine::WaitSeconds(kWindUpSeconds);
    ThrowRock();
    co_await engine::WaitSeconds(kCooldown);
  }
}

void BotGolem::ThrowRock() {
  const Avatar* own = avatar.get();
  const AvatarArcher* player = enemy.get();
  const engine::Template* rock = rockPrefab.get();
  if (!own || !player || !rock) return;
  // An avatar without a centre transform falls back to its own.
  const engine::Transform* from = own->CenterTransform() ? own->CenterTransform() : &own->transform();
  const engine::Transform* to = player->CenterTransform() ? player->CenterTransform() : &player->transform();
  engine::SceneObject* obj = engine::ObjectPool::Spawn(*rock, from->position(), from->rotation());
  if (!obj) return;
  if (auto* projectile = obj->GetComponent<GolemRockProjectile>())
    projectile->Launch(to->position(), kThrowAngle);
  else
    engine::ObjectPool::Despawn(obj);  // a template without a rock would lie there for good
}

}  // namespace game
