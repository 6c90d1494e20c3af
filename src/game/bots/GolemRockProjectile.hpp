#pragma once
// The golem's rock: a pooled body thrown on a ballistic arc. It grows in from a speck when
// spawned, deals its damage once per flight to the first damageable collider it meets fast
// enough, and from its first contact on lies for 2 s, shrinks for 1 s and goes back to the pool.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Vector.hpp"

namespace engine {
class Rigidbody2D;
}

namespace game {

class GolemRockProjectile : public engine::Component {
 public:
  ENGINE_COMPONENT(GolemRockProjectile)

  static constexpr float kGrowSeconds = 0.3f;
  static constexpr float kLieSeconds = 2.0f;
  static constexpr float kShrinkSeconds = 1.0f;

  engine::Ref<engine::Rigidbody2D> body;
  int damage = 10;
  /// Units per second at contact (the speed the rock meets the other collider with).
  float minSpeedToDamage = 3.0f;
  bool damaged = false;
  bool despawning = false;

  /// The velocity that carries the rock from where it is to `target`, launched at `angle`
  /// degrees, under its body's own gravity scale.
  void Launch(engine::Vector3 target, float angle);
  /// Once per flight: shrink after kLieSeconds, then back to the pool.
  void StartDespawning();
  void Despawn();

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnSpawned() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace game
