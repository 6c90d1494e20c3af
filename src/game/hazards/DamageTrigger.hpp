#pragma once
// Hurts whatever damageable collider on its layers touches it (spikes, saws, the death border):
// every new trigger or collision contact calls the collider's dispatcher once, and a hit effect
// shows where a ray from this object meets the collider. No cool-down of its own: an avatar's
// invincibility time keeps a figure from being hurt on every frame of a long touch.
#include <string>

#include "engine/core/Component.hpp"
#include "game/combat/LayerMaskData.hpp"

namespace engine {
class Collider2D;
}

namespace game {

class DamageTrigger : public engine::Component {
 public:
  ENGINE_COMPONENT(DamageTrigger)

  /// Layers that can be damaged.
  LayerMaskData maskCheck;
  /// Effect at the contact point; empty shows none.
  std::string hitEffect = "arrow_hit";
  /// Damage is attempted only while set; enabling the component sets it again.
  bool canDamage = true;
  int damage = 10;

  void Fields(engine::FieldVisitor& v) override;
  void OnEnable() override { canDamage = true; }
  void OnTriggerEnter2D(engine::Collider2D& other) override { AttemptDamage(other); }
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

  void AttemptDamage(engine::Collider2D& col);
};

}  // namespace game
