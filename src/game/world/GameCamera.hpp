#pragma once
// The level's perspective camera. It eases after the player's figure (torso, the head once the
// figure has died) with an offset, leans towards the player's arrow while the archer holds it and
// for a moment after it lands, widens its field of view for far arrows, can be sent to look at
// another object for a while, and keeps its x and y inside the level's boundary rectangle.
//
// It is driven by unscaled time, so it keeps its pace in slow motion; only the temporary target's
// hold time is counted in game (scaled) time. CustomUpdate runs from LateUpdate, after the
// figure and its arrow have moved this frame.
#include "engine/core/Component.hpp"
#include "engine/core/Fields.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/Vector.hpp"
#include "game/combat/Event.hpp"

namespace engine {
class Camera;
}  // namespace engine

namespace game {

class Arrow;
class Avatar;
class AvatarArcher;

class GameCamera : public engine::Component {
 public:
  ENGINE_COMPONENT(GameCamera)

  /// Seconds (unscaled) a landed arrow keeps being tracked.
  static constexpr float kArrowTrackingTime = 0.75f;
  /// Fraction of the way from the followed point to the tracked arrow.
  static constexpr float kArrowLean = 0.8f;
  /// Arrow distance (world units) at which the view starts widening, and the range over which
  /// it reaches maxZoomOut.
  static constexpr float kZoomStartDistance = 2.0f;
  static constexpr float kZoomRange = 15.0f;

  /// The rectangle the camera's x and y stay in. extend is the full width and height.
  struct Boundary {
    engine::Vector2 center{};
    engine::Vector2 extend{};

    engine::Vector2 ClampPositionInBoundary(engine::Vector2 pos) const;
    void Fields(engine::FieldVisitor& v) {
      v("center", center);
      v("extend", extend);
    }
  };

  engine::Ref<engine::Camera> cam;
  float moveEaseSpeed = 5.0f;  ///< per second
  float maxZoomOut = 10.0f;    ///< degrees
  Boundary boundary;
  /// Added to the followed point; z is replaced at start by the camera's starting world z.
  engine::Vector3 offset{0.0f, 3.0f, 0.0f};

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  /// Follows this archer's torso, and its head after its death. Replaces an earlier archer.
  void Init(AvatarArcher& avatar);
  /// One camera step; only unscaledDt is used.
  void CustomUpdate(float dt, float unscaledDt);
  /// Follows tempTarget instead of the player for `time` seconds of game time; cancels an
  /// earlier reset.
  void SetTemporaryTarget(engine::Transform* tempTarget, float time);
  /// Clamps the camera's x and y into the boundary; z is unchanged.
  void BoundariesCheck();

  AvatarArcher* avatar() const { return avatar_.get(); }
  float startingFov() const { return startingFov_; }
  engine::Transform* transformTarget() const { return transformTarget_.get(); }
  engine::Transform* temporaryTarget() const { return temporaryTarget_.get(); }
  Arrow* trackingArrow() const { return trackingArrow_.get(); }
  float arrowTrackingTimer() const { return arrowTrackingTimer_; }

 private:
  engine::Routine _ResetTempTarget(float time);
  void Unsubscribe();

  engine::Ref<AvatarArcher> avatar_;
  float startingFov_ = 0.0f;
  engine::Ref<engine::Transform> transformTarget_;
  engine::Ref<engine::Transform> temporaryTarget_;
  engine::Ref<Arrow> trackingArrow_;
  float arrowTrackingTimer_ = 0.0f;
  Event<Avatar&>::Handle deathHandle_ = 0;
};

}  // namespace game
