/*
 * Trigger and collision contacts both end in AttemptDamage, which checks canDamage, the layer mask
 * and the presence of a dispatcher, deals the damage and then looks for a place to show the
 * effect.
 */
#include "game/hazards/DamageTrigger.hpp"

#include "engine/core/Transform.hpp"
#include "engine/physics2d/Collider2D.hpp"
#include "engine/physics2d/Collision2D.hpp"
#include "engine/physics2d/Physics2D.hpp"
#include "game/combat/EventDispatcher.hpp"
#include "game/effects/EffectsManager.hpp"

namespace game {

void DamageTrigger::Fields(engine::FieldVisitor& v) {
  v("maskCheck", maskCheck);
  v("hitEffect", hitEffect);
  v("canDamage", canDamage);
  v("damage", damage);
}

void DamageTrigger::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (collision.collider) AttemptDamage(*collision.collider);
}

void DamageTrigger::AttemptDamage(engine::Collider2D& col) {
  const int layer = col.gameObject().layer;
  // The range test must come before the shift: shifting a 32-bit value by a negative amount or by
  // 32 and more is undefined. Layer 3 tests bit 8 of the mask.
  if (!canDamage || layer < 0 || layer > 31 || (maskCheck.Value() & (1u << layer)) == 0) return;
  auto* dispatcher = col.gameObject().GetComponent<EventDispatcher>();
  if (!dispatcher) return;
  // The dispatcher's listeners may deactivate or destroy the collider (a prop breaks): read
  // the collider's place first.
  const engine::Vector3 from = transform().position();
  const engine::Vector3 to = col.transform().position();
  dispatcher->OnDamaged(damage, &gameObject());
  // The damage is already dealt here, so the returns below skip only the effect.
  if (hitEffect.empty()) return;
  const engine::Vector3 n = (to - from).normalized();
  const engine::Vector2 origin{from.x, from.y};
  const float distance = engine::Vector2::Distance(origin, {to.x, to.y});
  // The mask holds just the damaged collider's layer, so things on other layers in between do not
  // catch the ray.
  const engine::RaycastHit2D hit = engine::Physics2D::Raycast(origin, {n.x, n.y}, distance, 1u << layer);
  if (!hit.collider) return;
  EffectsManager::CreateEffect(hitEffect, {hit.point.x, hit.point.y, 0.0f}, engine::Vector3{n.x, n.y, 0.0f});
}

}  // namespace game
