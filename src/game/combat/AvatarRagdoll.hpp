#pragma once
// A combatant whose body is a ragdoll. At creation it registers every Rigidbody2D reachable
// from its direct children through bodies only (a child without a body ends the walk below
// it), gives each one an EventDispatcher (the part named "head" is the critical spot), and
// collects the balancers. Hits push the torso and may make the figure limp; death blows the
// parts apart onto the dead-part layer.
//
// Impulses are Rigidbody2D units (kg m/s; spins in the engine's degree units).
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/Vector.hpp"
#include "game/combat/Avatar.hpp"

namespace engine {
class Rigidbody2D;
}

namespace game {

class Rigidbody2DBalance;

class AvatarRagdoll : public Avatar {
 public:
  ENGINE_COMPONENT(AvatarRagdoll)

  /// The physics layer body parts move to on death.
  static constexpr int _deadBodyPartLayerNumber = 12;
  /// Times the push vector given to GettingHitHelper: hazards push with (unit direction) x 15.
  static constexpr float kDamagePush = 15.0f;
  static constexpr float kPushScale = 3.0f;

  engine::Rigidbody2D* Torso() const { return torso_.get(); }
  engine::Rigidbody2D* Head() const { return head_.get(); }
  /// The body registered under this name (the first one, should two share it), or nullptr.
  engine::Rigidbody2D* GetBodyPart(const std::string& partName) const;
  /// Every body part in registration order.
  const std::vector<std::pair<std::string, engine::Ref<engine::Rigidbody2D>>>& bodyPartList() const {
    return bodyParts;
  }
  const std::vector<engine::Ref<Rigidbody2DBalance>>& balancerList() const { return balancers; }

  void DeactiveBalencersForSeconds(float seconds);
  /// Frees every part (hinges off, unparented, dynamic) and throws it with a random impulse of
  /// at most onDeathExplosionForce x mass per axis and the same bound on the spin.
  void Explode();
  /// Every part's scale tweens to (size, size, size) over `time` seconds (default ease).
  void TweenBodyPartsSizes(float size, float time);

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;

 protected:
  void OnDamaged(engine::SceneObject& g, int damage, engine::SceneObject* damager) override;
  void OnArrowHitCallback(engine::SceneObject& limb, Arrow& arrow) override;

  std::vector<std::pair<std::string, engine::Ref<engine::Rigidbody2D>>> bodyParts;
  std::vector<engine::Ref<Rigidbody2DBalance>> balancers;

 private:
  void _AddBodyPartHelper(engine::Transform& bodyPart);
  void GettingHitHelper(engine::Vector2 force, int damage);

  float onDeathExplosionForce = 5.0f;
  int damageRequiredToGoLimp = 10;
  engine::Ref<engine::Rigidbody2D> torso_;
  engine::Ref<engine::Rigidbody2D> head_;
};

}  // namespace game
