#pragma once
// Root component of every pooled effect: plays its particle system on each appearance and goes
// back to the pool after despawnTime seconds of game time.
#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class ParticleSystem;
}

namespace game {

class EffectObject : public engine::Component {
 public:
  ENGINE_COMPONENT(EffectObject)
  bool autoDespawn = true;
  float despawnTime = 2.0f;
  engine::Ref<engine::ParticleSystem> particle;

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override { Appear(); }

  /// Stops this effect's timers and returns it to the pool.
  void Despawn();
  /// Returns it after `time` seconds; other timers keep running until then.
  void Despawn(float time);
  /// Stops the timers, then after `delay` stops emission, lets live particles finish and despawns.
  void StopParticleAndDespawn(float delay = 0.0f);

 protected:
  /// The appearance step, run every time the effect is taken from the pool.
  virtual void Appear();

 private:
  engine::Routine IDespawnAfter(float time);
  engine::Routine IFadeOutParticle(float delay);
};

}  // namespace game
