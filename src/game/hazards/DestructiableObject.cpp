/*
 * Listens to a dispatcher from Start to OnDestroy and sends both kinds of damage, arrow hits and
 * the rest, into Hit, which counts totalHealth down and breaks the prop once.
 */
#include "game/hazards/DestructiableObject.hpp"

#include "engine/core/Transform.hpp"
#include "game/combat/Arrow.hpp"
#include "game/combat/EventDispatcher.hpp"
#include "game/effects/EffectsManager.hpp"

namespace game {

void DestructiableObject::Fields(engine::FieldVisitor& v) {
  v("dispatcher", dispatcher);
  v("destroyedEffect", destroyedEffect);
  v("totalHealth", totalHealth);
}

void DestructiableObject::Start() {
  EventDispatcher* d = dispatcher.get();
  if (!d) return;
  // Remembers the dispatcher that issued the handles, so OnDestroy removes them from the right one
  // even if the dispatcher field has changed since.
  subscribed_ = d;
  // Both listeners capture this directly and would dangle if they outlived the component;
  // OnDestroy has to remove them.
  arrowHandle_ = d->onArrowHit.Add([this](engine::SceneObject& g, Arrow& arrow) { OnArrowHit(g, arrow); });
  damageHandle_ = d->onDamaged.Add(
      [this](engine::SceneObject& g, int damage, engine::SceneObject* damager) { OnDamaged(g, damage, damager); });
}

void DestructiableObject::OnDestroy() {
  // The dispatcher may sit elsewhere and outlive this prop.
  if (EventDispatcher* d = subscribed_.get()) {
    d->onArrowHit.Remove(arrowHandle_);
    d->onDamaged.Remove(damageHandle_);
  }
}

void DestructiableObject::OnArrowHit(engine::SceneObject&, Arrow& arrow) { Hit(arrow.Damage); }

void DestructiableObject::OnDamaged(engine::SceneObject&, int damage, engine::SceneObject*) { Hit(damage); }

void DestructiableObject::Hit(int damage) {
  if (broken_) return;  // two hits in one step (an arrow and a saw) break it once
  totalHealth -= damage;
  // With 15 health and hits of 10 the first leaves 5 and the second reaches -5, which breaks the
  // prop.
  if (totalHealth > 0) return;
  // Set before the calls below, so a hit raised from within them is already ignored.
  broken_ = true;
  gameObject().SetActive(false);
  if (!destroyedEffect.empty())
    EffectsManager::CreateEffect(destroyedEffect, transform().position(), transform().rotation());
}

}  // namespace game
