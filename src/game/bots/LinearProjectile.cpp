/*
 * Moves a pooled trigger object along a fixed direction until it meets a counted collider or its
 * timer runs out. OnSpawned leaves it standing still; Init then gives the direction and starts the
 * timer. FixedUpdate does the moving, and OnTriggerEnter2D deals the damage and returns the object
 * to the pool.
 */
#include "game/bots/LinearProjectile.hpp"

#include "engine/core/ObjectPool.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics2d/Collider2D.hpp"
#include "game/combat/EventDispatcher.hpp"
#include "game/effects/EffectsManager.hpp"

namespace game {

using engine::Vector3;

void LinearProjectile::Fields(engine::FieldVisitor& v) {
  v("mask", mask);
  v("speed", speed);
  v("destroyEffect", destroyEffect);
  v("damage", damage);
  v("despawning", despawning);
  v("dir", dir);
}

void LinearProjectile::Init(engine::Vector2 direction) {
  dir = direction;
  transform().SetRotation(engine::Quaternion::LookRotation({direction.x, direction.y, 0.0f}, Vector3::up()));
  // A timer left from an earlier Init would end the new flight early.
  StopAllRoutines();
  StartRoutine(IAutoDespawn());
  despawning = false;
}

void LinearProjectile::OnSpawned() {
  despawning = false;
  dir = {};
}

void LinearProjectile::FixedUpdate() {
  const float step = speed * engine::Time::fixedDeltaTime();
  const Vector3 p = transform().position();
  transform().SetPosition({p.x + dir.x * step, p.y + dir.y * step, p.z});
}

void LinearProjectile::OnTriggerEnter2D(engine::Collider2D& other) {
  if (despawning) return;
  // A collider on layer 3 needs 1 << 3 = 8 set in the mask; otherwise the flight goes on.
  if ((mask.Value() & (1u << other.gameObject().layer)) == 0) return;
  if (auto* dispatcher = other.gameObject().GetComponent<EventDispatcher>()) {
    dispatcher->OnDamaged(damage, &gameObject());
    if (!destroyEffect.empty())
      EffectsManager::CreateEffect(destroyEffect, transform().position(), Vector3(dir.x, dir.y, 0.0f));
  }
  // The timer must not outlive the flight, or it could despawn the object during its next use.
  StopAllRoutines();
  despawning = true;
  engine::ObjectPool::Despawn(&gameObject());
}

engine::Routine LinearProjectile::IAutoDespawn() {
  co_await engine::WaitSeconds(kDespawnWait);
  engine::ObjectPool::Despawn(&gameObject());
}

}  // namespace game
