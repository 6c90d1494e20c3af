/*
 * Takes a pooled rock through one throw and back to the pool. OnSpawned resets what the last
 * flight left, then Launch sets the body's velocity once and physics carries the rock from there.
 * Contacts arrive in OnCollisionEnter2D, which may deal damage and asks for the despawn; a flag
 * for each keeps both to once per flight.
 */
#include "game/bots/GolemRockProjectile.hpp"

#include "engine/core/ObjectPool.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/TransformTweens.hpp"
#include "engine/core/TweenManager.hpp"
#include "engine/physics2d/Collider2D.hpp"
#include "engine/physics2d/Collision2D.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "game/combat/EventDispatcher.hpp"
#include "game/combat/HandyMaths.hpp"

namespace game {

using engine::Vector3;

void GolemRockProjectile::Fields(engine::FieldVisitor& v) {
  v("body", body);
  v("damage", damage);
  v("minSpeedToDamage", minSpeedToDamage);
  v("damaged", damaged);
  v("despawning", despawning);
}

void GolemRockProjectile::Awake() {
  if (!body) body = gameObject().GetComponent<engine::Rigidbody2D>();
}

void GolemRockProjectile::OnSpawned() {
  engine::Transform& t = transform();
  engine::TweenManager::Current().Kill(&t, false);  // a reused rock may still be shrinking
  t.SetLocalScale(Vector3(0.01f, 0.01f, 0.01f));
  engine::TransformTweens::LocalScale(t, Vector3::one(), kGrowSeconds);
  // A pooled rock keeps its fields: with despawning still set, contacts would no longer send it
  // back.
  damaged = false;
  despawning = false;
  if (engine::Rigidbody2D* b = body.get()) b->SetAngularVelocity(0.0f);
}

void GolemRockProjectile::Launch(Vector3 target, float angle) {
  engine::Rigidbody2D* b = body.get();
  if (!b) return;
  const Vector3 at = transform().position();
  b->SetVelocity(
      HandyMaths::CalcBallisticVelocityVector2D({at.x, at.y}, {target.x, target.y}, angle, b->gravityScale()));
}

void GolemRockProjectile::OnCollisionEnter2D(const engine::Collision2D& collision) {
  engine::Collider2D* other = collision.collider;
  auto* dispatcher = other ? other->gameObject().GetComponent<EventDispatcher>() : nullptr;
  // A slow or harmless first contact leaves damaged false, so a later bounce can still hurt while
  // the despawn delay runs.
  if (dispatcher && !damaged && collision.relativeVelocity.magnitude() >= minSpeedToDamage) {
    damaged = true;
    dispatcher->OnDamaged(damage, &gameObject());
  }
  StartDespawning();
}

void GolemRockProjectile::StartDespawning() {
  if (despawning) return;
  despawning = true;
  // The callback comes 3 s later (2 lying, 1 shrinking); the Ref makes it do nothing if the rock
  // is destroyed by then.
  engine::Ref<GolemRockProjectile> self(this);
  engine::TransformTweens::LocalScale(transform(), Vector3(0.1f, 0.1f, 0.1f), kShrinkSeconds)
      .SetDelay(kLieSeconds)
      .OnComplete([self] {
        if (GolemRockProjectile* rock = self.get()) rock->Despawn();
      });
}

void GolemRockProjectile::Despawn() { engine::ObjectPool::Despawn(&gameObject()); }

}  // namespace game
