#pragma once
// Fires an arrow along the aim anchor's up axis when the avatar is hurt and/or dies. Such
// arrows carry no landing callback, so they never count towards combos.
#include "engine/core/Transform.hpp"
#include "game/combat/AvatarAction.hpp"

namespace game {

class AvatarShootArrowAction : public AvatarAction {
 public:
  ENGINE_COMPONENT(AvatarShootArrowAction)
  engine::TemplateRef arrowPrefab;
  /// Launch speed, units per second.
  float power = 20.0f;
  engine::Ref<engine::Transform> aimAnchor;
  bool shootWhenDamaged = false;
  bool shootWhenDead = false;

  void Fields(engine::FieldVisitor& v) override;
  void OnDeath(Avatar& avatar) override;
  void OnDamaged(Avatar& avatar, int damage) override;

 private:
  void ShootArrow(Avatar& avatar);
};

}  // namespace game
