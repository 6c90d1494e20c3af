#pragma once
// The free-roam character: walks on the ground plane under a character controller, steered by
// InputDirection (the joystick or the keys), turns to face where it walks, hops off ledges at
// least edgeHeightForJump deep, can be stunned and knocked back, wades and swims in water
// bodies, and tells its animator what it does ("MoveSpeed", "Swimming", "InAir", "Jump",
// "Stun"; states "DieForward" and "DieBackwards").
#include "engine/core/Component.hpp"
#include "engine/core/Quaternion.hpp"

namespace engine {
class Animator;
class CharacterController;
class ParticleSystem;
}  // namespace engine

namespace game {

class QorCharacter : public engine::Component {
 public:
  ENGINE_COMPONENT(QorCharacter)

  engine::Ref<engine::CharacterController> controller;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Transform> avatarRoot;
  engine::Ref<engine::ParticleSystem> runParticle;
  engine::Ref<engine::ParticleSystem> jumpParticle;
  engine::Ref<engine::ParticleSystem> flyParticle;
  engine::Ref<engine::ParticleSystem> stunParticle;
  engine::Ref<engine::ParticleSystem> waterParticle;
  float runSpeed = 25.0f;
  float breakSpeed = 3.0f;
  float maxFallSpeed = 3.0f;
  float fallSpeed = 25.0f;
  float jumpSpeed = 10.0f;
  float edgeHeightForJump = 0.8f;

  bool Dead = false;
  bool TouchingWater = false;
  bool Swimming = false;
  bool isFalling = true;
  float speedMod = 0.0f;
  float waterFloat = 1.0f;
  float currentFallSpeed = 0.0f;
  bool stunned = false;
  bool canBeStunned = true;
  float stunTime = 0.0f;
  float waterHeight = 0.0f;
  engine::Vector3 stunForce;
  engine::Quaternion targetRotation;
  engine::Vector3 InputDirection;
  bool IsMoving = false;

  void Init() {}
  void SetInputDirection(engine::Vector2 dir) { InputDirection = {dir.x, 0.0f, dir.y}; }
  /// Facing from the character towards `to` on the ground plane (the current rotation when
  /// closer than 0.1).
  engine::Quaternion CalculateRotationToPosition(const engine::Vector3& to) const;
  void Jump(float jumpForce);
  void Land();
  void TryStun(const engine::Vector3& force);
  engine::Routine IStun(engine::Vector3 force);
  void EnterWater(float waterTop);
  void ExitWater();
  void Kill();

  /// One frame of the character (Update calls it with the frame time).
  void Step(float dt);

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

 private:
  void WaterStep();
  void SetBool(const char* name, bool value);
};

}  // namespace game
