#pragma once
// An enemy that flies freely. Once per physics step it heads for its travel target: the
// player's centre while it sees the player within sightDistance, else a random point 2 to 8
// units away whose ray is clear of the sight mask (five tries; the fifth point stands even when
// blocked). A target reached within 0.3 units, or chased for 3 s, is replaced. Its speed never
// exceeds flySpeed after its step.
//
// Arrangement: `body` is the flying part and its position is the flyer's; `lookPivot` is a
// drawn child of it without a body of its own, turned each frame (after the updates) halfway
// between its starting rotation and facing away from the travel direction, which shows the
// turn on the figure's depth (features set in front of the pivot swing towards the target).
#include "engine/core/Quaternion.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Vector.hpp"
#include "game/bots/Bot.hpp"

namespace engine {
class Rigidbody2D;
class Transform;
}  // namespace engine

namespace game {

class BotFlyer : public Bot {
 public:
  ENGINE_COMPONENT(BotFlyer)

  static constexpr int kTargetAttempts = 5;
  static constexpr float kMinTargetDistance = 2.0f, kMaxTargetDistance = 8.0f;
  static constexpr float kTurnRate = 10.0f;  ///< share of the remaining turn per second

  // Authored values.
  engine::Ref<engine::Rigidbody2D> body;
  engine::Ref<engine::Transform> lookPivot;
  float flySpeed = 5.0f;  ///< units per second
  float flyAccel = 1000.0f;
  float arriveTargetDistance = 0.3f;
  float sightDistance = 6.0f;
  float reachTargetTimer = 0.0f;
  float timeToReachTargetLimit = 3.0f;
  engine::Vector3 travelTarget{};
  engine::Quaternion startingRot = engine::Quaternion::identity();

  void Init(AvatarArcher& enemy) override;
  /// A new travelTarget: the player when in sight, else a random point near the flyer.
  void GetRandomTarget();
  /// Where the flyer is: its body's position (its own object's before it has one).
  engine::Vector3 Position() const;

  void Fields(engine::FieldVisitor& v) override;
  void FixedUpdate() override;
  void LateUpdate() override;

 protected:
  /// The body stops where it is. A ragdoll's parts fall again when the death burst frees them.
  void OnDead(Avatar& deadAvatar) override;

 private:
  bool PlayerCentre(engine::Vector3& out) const;
};

}  // namespace game
