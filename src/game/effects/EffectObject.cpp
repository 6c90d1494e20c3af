/*
 * Ties a pooled effect's lifetime to routines: enabling plays the particles and may start a timer,
 * and each timer ends in Despawn, which hands the object back.
 */
#include "game/effects/EffectObject.hpp"

#include "engine/core/ObjectPool.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/ParticleSystem.hpp"

namespace game {

void EffectObject::Fields(engine::FieldVisitor& v) {
  v("autoDespawn", autoDespawn);
  v("despawnTime", despawnTime);
  v("particle", particle);
}

void EffectObject::Awake() {
  // The first particle system among the children stands in for one not set in the template.
  if (!particle) particle = gameObject().GetComponentInChildren<engine::ParticleSystem>(true);
}

void EffectObject::Appear() {
  if (auto* p = particle.get()) p->Play();
  if (autoDespawn) StartRoutine(IDespawnAfter(despawnTime));
}

void EffectObject::Despawn() {
  // Timers left from this appearance must not despawn the instance in its next one.
  StopAllRoutines();
  engine::ObjectPool::Despawn(&gameObject());
}

// Does not replace the automatic timer, so the earlier one wins: with despawnTime 2, a call with 5
// made on appearing still ends at 2.
void EffectObject::Despawn(float time) { StartRoutine(IDespawnAfter(time)); }

void EffectObject::StopParticleAndDespawn(float delay) {
  StopAllRoutines();
  StartRoutine(IFadeOutParticle(delay));
}

engine::Routine EffectObject::IDespawnAfter(float time) {
  co_await engine::WaitSeconds(time);
  Despawn();
}

engine::Routine EffectObject::IFadeOutParticle(float delay) {
  co_await engine::WaitSeconds(delay);
  float wait = 0.0f;
  if (auto* p = particle.get()) {
    p->Stop(true, engine::ParticleStopBehavior::StopEmitting);
    // The longest particle lifetime covers those emitted last; without a particle system the wait
    // is 0.
    wait = p->maxStartLifetime();
  }
  co_await engine::WaitSeconds(wait);
  Despawn();
}

}  // namespace game
