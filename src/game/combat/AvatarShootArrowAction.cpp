/*
 * Launches a pooled arrow on damage or on death, each behind its own flag. Both events end in the
 * same routine, which gives up quietly when the template, the anchor or the spawned arrow is
 * missing.
 */
#include "game/combat/AvatarShootArrowAction.hpp"

#include "engine/core/ObjectPool.hpp"
#include "engine/core/Template.hpp"
#include "game/combat/Arrow.hpp"

namespace game {

void AvatarShootArrowAction::Fields(engine::FieldVisitor& v) {
  v("arrowPrefab", arrowPrefab);
  v("power", power);
  v("aimAnchor", aimAnchor);
  v("shootWhenDamaged", shootWhenDamaged);
  v("shootWhenDead", shootWhenDead);
}

void AvatarShootArrowAction::OnDeath(Avatar& avatar) {
  if (shootWhenDead) ShootArrow(avatar);
}

void AvatarShootArrowAction::OnDamaged(Avatar& avatar, int) {
  if (shootWhenDamaged) ShootArrow(avatar);
}

void AvatarShootArrowAction::ShootArrow(Avatar& avatar) {
  const engine::Template* t = arrowPrefab.get();
  engine::Transform* anchor = aimAnchor.get();
  if (!t || !anchor) return;
  engine::Vector3 pos = anchor->position();
  engine::SceneObject* obj = engine::ObjectPool::Spawn(*t, pos, anchor->rotation());
  Arrow* arrow = obj ? obj->GetComponent<Arrow>() : nullptr;
  if (!arrow) return;
  engine::Vector3 up = anchor->up();
  // Position and velocity are set before Shoot is called. An up axis of (0, 1) with power 20 gives
  // a velocity of (0, 20).
  arrow->SetPositionAndVelocity(engine::Vector2(pos.x, pos.y), engine::Vector2(up.x, up.y) * power);
  arrow->Shoot(&avatar);
}

}  // namespace game
