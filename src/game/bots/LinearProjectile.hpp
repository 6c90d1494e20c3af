#pragma once
// A pooled projectile that flies in a straight line at constant speed: its object moves by
// dir x speed every physics step (no body velocity). The first collider on a layer of `mask`
// that enters its trigger ends the flight: a damageable one (with an EventDispatcher) takes
// `damage` and shows destroyEffect, anything else just stops it. Unspent, it goes back to the
// pool 10 s after Init.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Vector.hpp"
#include "game/combat/LayerMaskData.hpp"

namespace game {

class LinearProjectile : public engine::Component {
 public:
  ENGINE_COMPONENT(LinearProjectile)

  static constexpr float kDespawnWait = 10.0f;

  LayerMaskData mask;
  float speed = 10.0f;  ///< units per second
  std::string destroyEffect;
  int damage = 5;
  bool despawning = false;
  engine::Vector2 dir{};

  /// Starts the flight along `direction` (unit length from the thrower) and its 10 s timer.
  void Init(engine::Vector2 direction);

  void Fields(engine::FieldVisitor& v) override;
  void OnSpawned() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  engine::Routine IAutoDespawn();
};

}  // namespace game
