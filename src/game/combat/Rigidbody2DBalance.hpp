#pragma once
// Turns its body towards a resting angle at every physics step, so a ragdoll stands. The turn
// goes through Rigidbody2D::MoveRotation, so contacts and joints keep acting on the body.
//
// Angles are degrees about z; force is a rate per second (times the fixed step, clamped to 1,
// it is the share of the remaining turn done in one step). The timers count down in scaled
// frame time and keep falling below 0.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Rigidbody2D;
}

namespace game {

class Rigidbody2DBalance final : public engine::Component {
 public:
  ENGINE_COMPONENT(Rigidbody2DBalance)

  float restingAngle = 0.0f;
  float force = 75.0f;
  /// Balancing is off while above 0.
  float innactiveTimer = 0.0f;
  /// The override target is used while above 0.
  float overrideTimer = 0.0f;
  float overrideAngle = 0.0f;
  /// Kept between overrides; only a positive override force replaces it.
  float overrideForce = 0.0f;

  /// The signed shortest turn from `current` to `target`, in (-180, 180].
  static float ShortestTurn(float target, float current);
  /// The rotation the body is moved to this step (the current one when balancing is off).
  float NextRotation(float current, float fixedStep) const;

  void DeactivateBalacenceForSeconds(float seconds);
  void OverrideAngleAndForceForSeconds(float time, float angle, float force);
  /// Authoring: restingAngle = the object's current z angle in [0, 360).
  void _SCARA();

  engine::Rigidbody2D* body() const { return body_.get(); }

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  engine::Ref<engine::Rigidbody2D> body_;
};

}  // namespace game
