#pragma once
// An enemy that walks its body along scene-set directions, taken in turn. Once per physics step
// it probes ahead of the body with the current group's nodes: a probe ray that meets a wall, or
// a 0.2-radius circle cast down from the probe's end that finds no floor, moves it to the next
// group (and turns its look) instead of pushing that step. It pushes only while slower than
// walkSpeed. Two groups pointing left and right pace a platform.
//
// Base of the golem and the plague doctor, which stop and face the player through AllowMove
// and LookToDir. The walk starts with Init; before it the walker stands.
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/Vector.hpp"
#include "game/bots/Bot.hpp"

namespace engine {
class Rigidbody2D;
class Transform;
}  // namespace engine

namespace game {

class AvatarRagdoll;

class BotWalker : public Bot {
 public:
  ENGINE_COMPONENT(BotWalker)

  static constexpr float kEdgeProbeRadius = 0.2f;
  static constexpr float kLookTurnSeconds = 0.2f;

  /// One walking direction and the probes that end it.
  struct DirectionGroup {
    struct Node {
      engine::Vector2 offset{};           ///< the probe's start relative to the body
      engine::Vector2 direction{1, 0};    ///< the probe's direction and length
      bool checkForEdge = false;
      float groundDistance = 1.0f;        ///< how far below the probe's end floor must be

      bool _CheckEdge() const { return checkForEdge; }
      void Fields(engine::FieldVisitor& v);
    };

    std::vector<Node> nodes;
    engine::Vector2 direction{};  ///< normalised before use

    /// True when the way is blocked: the first node reporting a wall ahead or an edge decides.
    bool CheckCollision(engine::Vector2 origin, int layerMask) const;
    void Fields(engine::FieldVisitor& v);
  };

  // Authored values. The probes default to the level layer: the walker's own layer would stop
  // every probe that starts inside its body.
  LayerMaskData walkMask{1 << figure_layers::kLevel};
  engine::Ref<engine::Rigidbody2D> body;
  float walkSpeed = 5.0f;     ///< units per second; no push at or above it
  float walkAccel = 1000.0f;  ///< times mass and the physics step
  std::vector<DirectionGroup> directions;
  /// Counts direction changes; the group is directions[directionIndex mod size].
  int directionIndex = 0;
  engine::Ref<engine::Transform> lookTransform;
  bool invertLookDir = true;
  /// The avatar as a ragdoll, when it is one; set by Init.
  engine::Ref<AvatarRagdoll> ragdoll;

  bool AllowMove() const { return allowMove_; }
  void SetAllowMove(bool allow) { allowMove_ = allow; }

  void Init(AvatarArcher& enemy) override;
  /// Turns lookTransform in 0.2 s so its forward axis points along dir (negated when
  /// invertLookDir). Nothing without a look transform or without groups.
  void LookToDir(engine::Vector3 dir);
  /// LookToDir((d.x, d.y, -1)) with d the current group's direction.
  void LookToCurrentDir();
  /// The group walked now; null without groups.
  const DirectionGroup* CurrentGroup() const;

  void Fields(engine::FieldVisitor& v) override;
  void FixedUpdate() override;

 protected:
  /// A walker without a ragdoll freezes where it stands (its body turns static).
  void OnDead(Avatar& deadAvatar) override;

 private:
  bool allowMove_ = true;
};

}  // namespace game
