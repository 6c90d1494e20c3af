#pragma once
// A combatant: health, the damage rule, death (once) and five events. Damage arrives only
// through the EventDispatchers hooked at creation; see Damage() for the exact rule.
//
// Health and damage are whole numbers. invincibleTimer starts at 0 and damage is accepted only
// while it is below 0, so a hit in the creation frame is refused and at most one hit per frame
// is ever accepted (cooldown 0 sets the timer back to exactly 0).
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Transform.hpp"
#include "game/combat/Event.hpp"

namespace game {

class Arrow;
class AvatarAction;
class EventDispatcher;
class HealthBarVisual;

class Avatar : public engine::Component {
 public:
  ENGINE_COMPONENT(Avatar)

  Event<Avatar&> OnDeath;
  Event<Avatar&, int> OnTotalDamageDealtChanged;
  Event<Avatar&, int> OnHitEnemyOnCriticalPart;
  Event<Avatar&, int> OnHitComboChanged;
  /// The new Health, after every accepted hit.
  Event<Avatar&, int> OnHealthChanged;

  /// True only for the player's figure; set before Init.
  bool IsMainPlayer = false;

  bool Dead() const { return dead_; }
  int Health() const { return health_; }
  int totalHealthValue() const { return totalHealth; }
  /// The avatar's centre, aimed at and homed on by others.
  engine::Transform* CenterTransform() const { return centerTransform_.get(); }
  HealthBarVisual* healthBar() const { return healthBarVisual.get(); }
  float invincibleTime() const { return invincibleTimer; }

  void Fields(engine::FieldVisitor& v) override;
  /// Creation: fills the lists by AutoSetup when both are empty (objects built in code), then
  /// hooks every listed dispatcher.
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  /// Health to full, and the health bar with it.
  void Init();
  /// Sets both values and creates or refreshes the health bar (no animation).
  void SetHealth(int healthAmount, int totalHealthAmount);
  /// Spawns hitParticle at pos (nothing when the name is empty or unknown).
  void SpawnHitParticle(const engine::Vector3& pos);
  /// Raises the cooldown to `time` when larger; never lowers it.
  void SetInvincibleForSeconds(float time);

  /// Authoring step: avatarActions and dispatchers = those on this object and below (one
  /// depth-first search), leaving out dispatchers of destructible objects. Run when a template
  /// is prepared; Awake runs it when both lists are empty.
  virtual void AutoSetup();

  /// A stuck arrow of this avatar flew back to it. Archers count their arrows here.
  virtual void OnArrowReturned(Arrow&) {}

 protected:
  /// The only way health goes down.
  void Damage(int damage);
  /// Hooked to the dispatchers' onDamaged / onArrowHit (virtual: subclasses add reactions).
  virtual void OnDamaged(engine::SceneObject& g, int damage, engine::SceneObject* damager);
  virtual void OnArrowHitCallback(engine::SceneObject& limb, Arrow& arrow);
  virtual void OnDead();
  void SetCenterTransform(engine::Transform* t) { centerTransform_ = t; }
  /// Hooks one dispatcher to this avatar (AttachedAvatar and both events).
  void Hook(EventDispatcher& d);

 public:
  // Authored values.
  /// Full health, the bar's 100 %; SetHealth overwrites it.
  int totalHealth = 20;
  /// Seconds during which further damage is refused after an accepted hit.
  float invincibilityCooldown = 0.0f;
  /// Effect names: the health bar, and the particle at every hit (empty: none).
  std::string healthBarString = "health_blue";
  std::string hitParticle;
  /// World units above healthBarFollowTransform.
  float healthbarDistance = 1.5f;
  engine::Ref<engine::Transform> healthBarFollowTransform;
  std::vector<engine::Ref<EventDispatcher>> dispatchers;
  std::vector<engine::Ref<AvatarAction>> avatarActions;

 protected:
  engine::Ref<HealthBarVisual> healthBarVisual;
  float invincibleTimer = 0.0f;
  int consecutiveHits = 0;
  int criticalHitsCount = 0;
  int totalDamageDealt = 0;

 private:
  struct Subscription {
    engine::Ref<EventDispatcher> dispatcher;
    uint32_t arrowHit = 0, damaged = 0;
  };
  std::vector<Subscription> subscriptions_;
  engine::Ref<engine::Transform> centerTransform_;
  int health_ = 0;
  bool dead_ = false;
};

}  // namespace game
