#include "game/combat/Avatar.hpp"

#include <cstring>

#include "engine/core/ObjectPool.hpp"
#include "engine/core/Time.hpp"
#include "game/combat/Arrow.hpp"
#include "game/combat/AvatarAction.hpp"
#include "game/combat/EventDispatcher.hpp"
#include "game/combat/HealthBarVisual.hpp"
#include "game/effects/EffectsManager.hpp"

namespace game {

namespace {
// Dispatchers of destructible objects (Part of the level world) relay to the object, not to the
// figure; matched by registered type name so combat does not depend on the world folder.
bool CarriesDestructible(const engine::SceneObject& obj) {
  for (const auto& c : obj.components())
    if (std::strcmp(c->TypeName(), "DestructiableObject") == 0) return true;
  return false;
}
}  // namespace

void Avatar::Fields(engine::FieldVisitor& v) {
  v("totalHealth", totalHealth);
  v("invincibilityCooldown", invincibilityCooldown);
  v("healthBarString", healthBarString);
  v("hitParticle", hitParticle);
  v("healthbarDistance", healthbarDistance);
  v("healthBarFollowTransform", healthBarFollowTransform);
  v("dispatchers", dispatchers);
  v("avatarActions", avatarActions);
  v("IsMainPlayer", IsMainPlayer);
}

void Avatar::Awake() {
  health_ = totalHealth;
  centerTransform_ = &transform();
  if (dispatchers.empty() && avatarActions.empty()) AutoSetup();
  for (auto& d : dispatchers)
    if (EventDispatcher* dispatcher = d.get()) Hook(*dispatcher);
}

void Avatar::Hook(EventDispatcher& d) {
  d.AttachedAvatar = this;
  // The lambdas hold a Ref: a dispatcher outliving this avatar calls nothing.
  engine::Ref<Avatar> self(this);
  Subscription s;
  s.dispatcher = &d;
  s.arrowHit = d.onArrowHit.Add([self](engine::SceneObject& limb, Arrow& arrow) {
    if (Avatar* a = self.get()) a->OnArrowHitCallback(limb, arrow);
  });
  s.damaged = d.onDamaged.Add([self](engine::SceneObject& g, int damage, engine::SceneObject* damager) {
    if (Avatar* a = self.get()) a->OnDamaged(g, damage, damager);
  });
  subscriptions_.push_back(s);
}

void Avatar::OnDestroy() {
  for (auto& s : subscriptions_) {
    if (EventDispatcher* d = s.dispatcher.get()) {
      d->onArrowHit.Remove(s.arrowHit);
      d->onDamaged.Remove(s.damaged);
    }
  }
  subscriptions_.clear();
  // The bar lives as long as its avatar.
  if (HealthBarVisual* bar = healthBarVisual.get(); bar && engine::ObjectPool::IsSpawned(&bar->gameObject()))
    bar->Despawn();
  healthBarVisual.Reset();
}

void Avatar::Update() { invincibleTimer -= engine::Time::deltaTime(); }

void Avatar::AutoSetup() {
  avatarActions.clear();
  dispatchers.clear();
  for (AvatarAction* a : gameObject().GetComponentsInChildren<AvatarAction>(true)) avatarActions.emplace_back(a);
  for (EventDispatcher* d : gameObject().GetComponentsInChildren<EventDispatcher>(true))
    if (!CarriesDestructible(d->gameObject())) dispatchers.emplace_back(d);
}

void Avatar::Init() {
  health_ = totalHealth;
  SetHealth(totalHealth, totalHealth);
}

void Avatar::SetHealth(int healthAmount, int totalHealthAmount) {
  totalHealth = totalHealthAmount;
  health_ = healthAmount;
  if (!healthBarVisual) {
    // Without a follow point the bar stands over the avatar itself.
    engine::Transform* follow = healthBarFollowTransform ? healthBarFollowTransform.get() : &transform();
    EffectObject* e = EffectsManager::CreateEffect(healthBarString, follow->position(), engine::Quaternion::identity());
    if (auto* bar = dynamic_cast<HealthBarVisual*>(e)) {
      healthBarVisual = bar;
      bar->Init(totalHealth, follow, healthbarDistance);
    } else if (e) {
      e->Despawn();  // a template under that name that is no health bar
    }
  }
  if (HealthBarVisual* bar = healthBarVisual.get())
    bar->UpdateHealth(health_, totalHealth != 0 ? static_cast<float>(health_) / static_cast<float>(totalHealth) : 0.0f,
                      false);
}

void Avatar::Damage(int damage) {
  if (invincibleTimer >= 0.0f) return;
  invincibleTimer = invincibilityCooldown;
  health_ -= damage;
  if (health_ < 0) health_ = 0;
  HealthBarVisual* bar = healthBarVisual.get();
  if (bar)
    bar->UpdateHealth(health_, totalHealth != 0 ? static_cast<float>(health_) / static_cast<float>(totalHealth) : 0.0f,
                      true);
  if (health_ <= 0) {
    if (!dead_ && bar) {
      bar->Despawn(1.0f);
      // The pool may hand the bar to another avatar once it is back; this one is done with it.
      healthBarVisual.Reset();
    }
    dead_ = true;
    OnDead();
  }
  OnHealthChanged(*this, health_);
  for (auto& a : avatarActions)
    if (AvatarAction* action = a.get()) action->OnDamaged(*this, damage);
}

void Avatar::OnDamaged(engine::SceneObject&, int damage, engine::SceneObject*) {
  if (dead_) return;
  Damage(damage);
  // Also for a refused hit.
  if (engine::Transform* c = centerTransform_.get()) SpawnHitParticle(c->position());
}

void Avatar::OnArrowHitCallback(engine::SceneObject&, Arrow& arrow) {
  if (dead_) return;
  Damage(arrow.TotalDamage());
  SpawnHitParticle(arrow.transform().position());
}

void Avatar::SpawnHitParticle(const engine::Vector3& pos) {
  if (!hitParticle.empty()) EffectsManager::CreateEffect(hitParticle, pos, engine::Quaternion::identity());
}

void Avatar::SetInvincibleForSeconds(float time) {
  if (time > invincibilityCooldown) invincibilityCooldown = time;
}

void Avatar::OnDead() {
  OnDeath(*this);
  for (auto& a : avatarActions)
    if (AvatarAction* action = a.get()) action->OnDeath(*this);
}

}  // namespace game
