#pragma once
// Drives an archer on its own for the demo range: sweeps the aim onto a ballistic solution for
// the target over sweepTime (so the preview arc and marker show), looses, and on every second
// shot teleports to the arrow teleportDelay seconds into its flight.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Transform.hpp"

namespace game {

class AvatarArcher;
class AvatarRagdoll;

class DemoArcherDriver : public engine::Component {
 public:
  ENGINE_COMPONENT(DemoArcherDriver)

  engine::Ref<AvatarArcher> archer;  ///< this object's archer when empty
  /// Aimed at its torso; both avatars get full health and their bars at the start.
  engine::Ref<AvatarRagdoll> target;
  /// Launch angle above the line to the target, degrees.
  float shotAngle = 30.0f;
  /// The sweep starts this many degrees below the solution.
  float sweepFrom = 35.0f;
  float sweepTime = 1.0f;
  float teleportDelay = 0.45f;
  /// Seconds after a shot (or a teleport) before the next aim.
  float pause = 1.6f;
  /// After a teleport, once the body has recovered, blink back to where the torso started so the
  /// range keeps its distance.
  bool returnHome = true;
  float returnDelay = 2.4f;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;

  int shotsFired() const { return shots_; }
  int teleports() const { return teleports_; }

 private:
  engine::Routine ILoop();
  engine::Transform* AimPoint() const;
  engine::Vector3 home_{};
  int shots_ = 0;
  int teleports_ = 0;
};

}  // namespace game
