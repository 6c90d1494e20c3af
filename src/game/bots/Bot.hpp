#pragma once
// Base of every enemy behaviour. It sits beside the enemy's Avatar; the level controller hands
// it the player's archer once (Init), after which the bot runs its decision routine
// (IBrainLoop), hears its own death (OnDead) and asks whether it can see the player.
//
// Sight is one ray against the layers of a mask: it sees the player exactly when the first
// collider it meets lies on the player's layer. The default mask holds the level geometry and
// the player; the enemies' own layer is left out because the ray starts inside the bot's body.
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Fields.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Vector.hpp"
#include "game/combat/FigureLayers.hpp"
#include "game/combat/LayerMaskData.hpp"

namespace engine {
class Transform;
}

namespace game {

class Avatar;
class AvatarArcher;
class Rigidbody2DBalance;

class Bot : public engine::Component {
 public:
  ENGINE_COMPONENT(Bot)

  /// The longest sight there is (the largest finite float). Casts are cut at the physics
  /// layer's own limit of 1,000 units, far beyond any level.
  static constexpr float kUnlimitedSight = 3.4028235e38f;
  static constexpr int kDefaultSightMask = (1 << figure_layers::kLevel) | (1 << figure_layers::kPlayer);

  /// A pose a derived bot holds for a while on one balancing limb.
  struct LimbOverride {
    engine::Ref<Rigidbody2DBalance> limb;
    float angle = 0.0f;  ///< degrees, the target held during the override
    /// Balance strength during the override; 0 or less keeps the limb's current strength.
    float force = -1.0f;

    /// For `time` seconds the limb balances towards `angle` instead of its resting angle.
    void ApplyOverride(float time) const;
    void Fields(engine::FieldVisitor& v);
  };

  // Authored values.
  engine::Ref<Avatar> avatar;  ///< the bot's own avatar
  LayerMaskData sightMask{kDefaultSightMask};

  /// Stores the player's archer, sets the avatar's health to full, listens for its death and
  /// starts IBrainLoop(). Meant to run once per level; a repeated call starts over.
  virtual void Init(AvatarArcher& enemy);

  AvatarArcher* Enemy() const { return enemy.get(); }

  /// One ray from `from` towards `to`, sightDistance long, against maskData (nullptr:
  /// sightMask). False with no or a dead enemy.
  bool IsPlayerInSight(float sightDistance, const engine::Vector3& from, const engine::Vector3& to,
                       const LayerMaskData* maskData = nullptr) const;
  /// The positions of two transforms; false when either is missing.
  bool IsPlayerInSight(float sightDistance, const engine::Transform* from, const engine::Transform* to,
                       const LayerMaskData* maskData = nullptr) const;
  /// From the bot avatar's centre to the enemy's centre.
  bool IsPlayerInSight(float sightDistance, const LayerMaskData* maskData) const;
  /// Unlimited distance, sightMask.
  bool IsPlayerInSight() const;

  void Fields(engine::FieldVisitor& v) override;
  /// An unset avatar defaults to the Avatar on the bot's own object.
  void Awake() override;
  void OnDestroy() override;

 protected:
  /// The decision routine Init starts. The base waits one frame and ends.
  virtual engine::Routine IBrainLoop();
  /// The bot's avatar died. The base does nothing.
  virtual void OnDead(Avatar& deadAvatar);
  /// From now on the death of the bot's avatar or of the enemy stops every routine of this
  /// component (tweens they started run on).
  void StopRoutinesOnEitherDeath();

  engine::Ref<AvatarArcher> enemy;

 private:
  struct DeathSubscription {
    engine::Ref<Avatar> avatar;
    uint32_t handle = 0;
  };
  void Subscribe(Avatar& who, void (*reaction)(Bot&, Avatar&));
  void UnsubscribeAll();

  std::vector<DeathSubscription> subscriptions_;
};

}  // namespace game
