#pragma once
// A pooled arrow. Once loosed it flies on the closed-form ballistic curve of HandyMaths,
// evaluated from its launch state and the time flown (never stepped by velocity), so the aim
// preview shows exactly the path it takes. Each frame it casts one ray along the segment it is
// about to travel; the first counted collider ends the flight and the arrow sticks there,
// following what it hit. Nothing is allocated while it flies.
//
// Per frame (Update), in order: velocity measurement (every state), flight (while IsFlying),
// stuck state (while attached). Its orientation is a turn about z only: up along the flight.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/Tween.hpp"
#include "game/combat/Event.hpp"
#include "game/combat/HitData.hpp"
#include "game/combat/LayerMaskData.hpp"

namespace engine {
class ParticleSystem;
}

namespace game {

class Avatar;
class AttachableEffectObject;

class Arrow : public engine::Component {
 public:
  ENGINE_COMPONENT(Arrow)
  Arrow();

  // Authored values.
  /// Time scale of the flight: positions are evaluated at time flown x modifier.
  float travelSpeedModifier = 1.0f;
  engine::Ref<engine::ParticleSystem> travelParticle;
  LayerMaskData raycastLayer;
  int baseDamage = 10;
  float criticalDamageMultiplier = 1.5f;
  /// Seconds stuck before it shrinks away (the default: never).
  float despawnTime = 3.4028235e38f;
  /// Seconds stuck before its owner may pick it up, and the owner-centre distance for that.
  float pickupDelayTime = 3.0f;
  float pickupDistance = 4.0f;

  /// Raised once when a flight ends on a counted hit, before the damage.
  Event<const HitData&> LandCallback;

  int Damage = 10;
  int AdditionalDamage = 0;

  bool IsFlying() const { return isFlying_; }
  bool HasBeenShot() const { return hasBeenShot_; }
  Avatar* Owner() const { return owner_.get(); }
  int TotalDamage() const { return Damage + AdditionalDamage; }
  engine::Vector2 Velocity() const { return velocity_; }
  engine::Vector2 StartingVelocity() const { return startingVel_; }
  engine::Vector2 StartingPosition() const { return startingPos_; }
  float currentTravelTime() const { return currentTravelTime_; }
  engine::Transform* attachedTransform() const { return attachedTransform_.get(); }
  bool despawning() const { return despawning_; }
  bool beingPickedUp() const { return beingPickedUp_; }
  bool droppingFromAttachment() const { return droppingFromAttachment_; }

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnSpawned() override;
  void OnDespawned() override;
  void Update() override;

  /// Launch state; a velocity with a not-a-number component becomes (0, 1).
  void SetPositionAndVelocity(engine::Vector2 pos, engine::Vector2 vel);
  /// Looses the arrow: owner set, detached from its parent (keeping its world pose), flying.
  void Shoot(Avatar* avatar);

  engine::Vector2 EvaluatePositionByTime(float time) const;
  engine::Vector2 EvaluatePositionByTime(engine::Vector2 pos, engine::Vector2 vel, float time) const;

  /// One ray from `from` along dir (x, y), `distance` long, against overrideMask or else
  /// raycastLayer. Triggers and the owner's own parts are met but do not count as hits.
  HitData CollisionCheck(const engine::Vector3& from, const engine::Vector3& dir, float distance,
                         const LayerMaskData* overrideMask = nullptr) const;
  /// The segment form: dir = (to - from) normalised, distance = |to - from| (aim line, teleport).
  HitData CollisionCheck(const engine::Vector3& from, const engine::Vector3& to,
                         const LayerMaskData* overrideMask) const;

  void AddFollowerEffect(AttachableEffectObject* attached);
  /// Despawns every follower at once and empties the list.
  void RemoveFollowers();

 private:
  void Fly(float dt);
  void OnHit(const HitData& h, engine::Vector2 from, engine::Vector2 dir);
  void UpdateStuck(float dt);
  void StartPickup();
  void SetUpAxis(engine::Vector2 up);
  void StopTweens();

  bool isFlying_ = false;
  bool hasBeenShot_ = false;
  engine::Ref<Avatar> owner_;
  float currentTravelTime_ = 0.0f;
  float despawnTimer_ = 0.0f;
  bool despawning_ = false;
  bool canPickup_ = false;
  bool beingPickedUp_ = false;
  float pickupTimer_ = 0.0f;
  engine::Vector2 startingPos_;
  engine::Vector2 startingVel_;
  engine::Vector2 velocity_;
  bool droppingFromAttachment_ = false;
  std::vector<engine::Ref<AttachableEffectObject>> attachedFollowers_;
  engine::Ref<engine::Transform> attachedTransform_;
  bool stuck_ = false;  // attached; stays set when the anchor is destroyed, so the arrow drops
  engine::Vector2 attachedLocalPos_;
  engine::Vector2 attachedLocalDir_;
  engine::Vector3 previousPos_;
  engine::Tween shrinkTween_, pickupTween_;
  engine::Vector3 pickupStart_;  ///< where the pickup flight began
};

}  // namespace game
