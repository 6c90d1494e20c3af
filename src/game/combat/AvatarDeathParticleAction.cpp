/*
 * The two halves of the death reaction are independent: object references that no longer resolve
 * are passed over, and a missing anchor skips just the effect, after the objects have been
 * switched off.
 */
#include "game/combat/AvatarDeathParticleAction.hpp"

#include "game/effects/EffectsManager.hpp"

namespace game {

void AvatarDeathParticleAction::Fields(engine::FieldVisitor& v) {
  v("objectsToDeactivate", objectsToDeactivate);
  v("deathParticleName", deathParticleName);
  v("spawnAnchor", spawnAnchor);
}

void AvatarDeathParticleAction::OnDeath(Avatar&) {
  for (auto& o : objectsToDeactivate)
    if (engine::SceneObject* obj = o.get()) obj->SetActive(false);
  if (engine::Transform* anchor = spawnAnchor.get())
    EffectsManager::CreateEffect(deathParticleName, anchor->position(), anchor->rotation());
}

}  // namespace game
