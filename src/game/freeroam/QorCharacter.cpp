/*
 * Moves the character by one Step per frame, which picks the horizontal motion from stun, input or
 * death, then applies gravity and makes a single controller Move. Jump, Land, the stun routine and
 * the water calls do not move the character themselves: they set shared state such as
 * currentFallSpeed, isFalling, waterFloat and stunned, which Step reads. EnterWater and ExitWater
 * bracket a stay in water, during which Step runs WaterStep.
 */
#include "game/freeroam/QorCharacter.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Tweens.hpp"
#include "engine/physics3d/Animator.hpp"
#include "engine/physics3d/CharacterController.hpp"
#include "engine/physics3d/Physics3D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/audio/HapticCues.hpp"

namespace game {

using engine::Vector3;

namespace {
void PlayIfIdle(engine::ParticleSystem* p) {
  if (p && !p->isPlaying()) p->Play();
}
void Stop(engine::ParticleSystem* p) {
  if (p) p->Stop();
}
}  // namespace

void QorCharacter::Fields(engine::FieldVisitor& v) {
  v("controller", controller);
  v("animator", animator);
  v("avatarRoot", avatarRoot);
  v("runParticle", runParticle);
  v("jumpParticle", jumpParticle);
  v("flyParticle", flyParticle);
  v("stunParticle", stunParticle);
  v("waterParticle", waterParticle);
  v("runSpeed", runSpeed, engine::FieldRange{0.0f, 1e3f});
  v("breakSpeed", breakSpeed, engine::FieldRange{0.0f, 1e3f});
  v("maxFallSpeed", maxFallSpeed, engine::FieldRange{0.0f, 1e3f});
  v("fallSpeed", fallSpeed, engine::FieldRange{0.0f, 1e3f});
  v("jumpSpeed", jumpSpeed, engine::FieldRange{0.0f, 1e3f});
  v("edgeHeightForJump", edgeHeightForJump, engine::FieldRange{0.0f, 1e3f});
}

void QorCharacter::Start() {
  currentFallSpeed = -maxFallSpeed;
  targetRotation = transform().rotation();
}

void QorCharacter::Update() { Step(engine::Time::deltaTime()); }

engine::Quaternion QorCharacter::CalculateRotationToPosition(const Vector3& to) const {
  Vector3 p = transform().position();
  // A target this close gives no steady direction, so the rotation is kept. Input shorter than 0.1
  // therefore moves the character without turning it.
  if (Vector3::Distance(p, to) < 0.1f) return transform().rotation();
  // Yaw 0 faces +z: a target along +x gives atan2(-1, 0) = -90 degrees, plus 180 is 90.
  float yaw = std::atan2(p.x - to.x, p.z - to.z) * engine::Mathf::Rad2Deg + 180.0f;
  return engine::Quaternion::AngleAxis(yaw, Vector3::up());
}

void QorCharacter::SetBool(const char* name, bool value) {
  if (engine::Animator* a = animator.get()) a->SetBool(name, value);
}

void QorCharacter::Jump(float jumpForce) {
  isFalling = true;
  currentFallSpeed = jumpForce;
  if (engine::Animator* a = animator.get()) a->SetTrigger("Jump");
  SetBool("InAir", true);
  if (jumpParticle) jumpParticle->Play();
  if (flyParticle) flyParticle->Play();
  if (engine::Transform* root = avatarRoot.get()) {
    // A full turn ends in the rotation it began with, so FastBeyond360 is needed to play the whole
    // flip instead of no turn.
    engine::Tweens::Rotate([root] { return root->localRotation(); },
                           [root](engine::Quaternion q) { root->SetLocalRotation(q); }, Vector3{360.0f, 0.0f, 0.0f}, 0.3f,
                           engine::RotateMode::FastBeyond360)
        .SetRelative()
        .SetTarget(root);
  }
  HapticCues::Light();
}

void QorCharacter::Land() {
  isFalling = false;
  SetBool("InAir", false);
  Stop(flyParticle.get());
}

void QorCharacter::TryStun(const Vector3& force) {
  if (canBeStunned) StartRoutine(IStun(force));
}

// The stun lasts 2 seconds, and a further second passes before canBeStunned returns, so a
// character still touching the source is not stunned again at once.
engine::Routine QorCharacter::IStun(Vector3 force) {
  HapticCues::Heavy();
  stunTime = 0.0f;
  stunForce = force;
  // A push also throws the character up at jump speed; a zero force stuns it on the spot.
  if (force.sqrMagnitude() > 0.0f) currentFallSpeed = jumpSpeed;
  stunned = true;
  canBeStunned = false;
  if (stunParticle) stunParticle->Play();
  SetBool("Stun", true);
  co_await engine::WaitSeconds(2.0f);
  stunned = false;
  Stop(stunParticle.get());
  SetBool("Stun", false);
  co_await engine::WaitSeconds(1.0f);
  canBeStunned = true;
}

void QorCharacter::EnterWater(float waterTop) {
  TouchingWater = true;
  waterHeight = waterTop;
  if (waterParticle) waterParticle->Play();
  Stop(runParticle.get());
  // Falling into water counts as landing, which clears InAir and stops the flying particles.
  if (isFalling) Land();
}

void QorCharacter::ExitWater() {
  TouchingWater = false;
  Swimming = false;
  Stop(waterParticle.get());
  // Restores full gravity, which WaterStep had scaled down.
  waterFloat = 1.0f;
  if (runParticle) runParticle->Play();
}

void QorCharacter::Kill() {
  if (engine::Animator* a = animator.get()) a->Play(engine::Random::value() > 0.5f ? "DieForward" : "DieBackwards");
  // Step then ignores input but keeps applying gravity, so a character killed in the air still
  // falls.
  Dead = true;
}

// Sets waterFloat, the gravity factor Step uses later in the same frame: 0.5 while wading, and the
// signed height of `top` over the surface while swimming.
void QorCharacter::WaterStep() {
  Vector3 p = transform().position();
  if (engine::ParticleSystem* w = waterParticle.get()) w->transform().SetPosition({p.x, waterHeight + 0.01f, p.z});
  float height = controller ? controller->height : 0.0f;
  float top = p.y + height * 0.5f;
  waterFloat = 0.5f;
  Swimming = top < waterHeight + 0.1f;
  if (Swimming) {
    // Below the surface the factor is negative, so gravity turns into lift: with top at 1 and the
    // surface at 1.5 it is -0.5. Lift fades to nothing at the surface.
    waterFloat = top - waterHeight;
    // A rising swimmer's speed is replaced by the remaining depth, so it slows down as it nears
    // the surface instead of shooting out.
    if (currentFallSpeed > 0.0f) currentFallSpeed = waterHeight - top;
  }
  SetBool("Swimming", Swimming);
  if (engine::ParticleSystem* w = waterParticle.get()) {
    // The particles play only while the surface cuts the span from p.y to p.y + height: for p.y 0
    // and height 2, a surface at 1.5 plays them and one at 3 stops them.
    if (waterHeight > p.y && waterHeight < p.y + height)
      PlayIfIdle(w);
    else
      w->Stop();
  }
}

void QorCharacter::Step(float dt) {
  Vector3 motion;
  if (stunned) {
    stunTime += dt;
    // The push fades out linearly over the first second: a force of 12 moves at 6 units per second
    // after half a second. For the rest of the stun only the vertical motion remains.
    float s = engine::Mathf::Clamp01(stunTime);
    motion = {stunForce.x * (1.0f - s) * dt, 0.0f, stunForce.z * (1.0f - s) * dt};
  } else if (!Dead) {
    float m = InputDirection.magnitude();
    if (engine::Animator* a = animator.get()) a->SetFloat("MoveSpeed", runSpeed * m);
    IsMoving = false;
    if (m > 0.01f) {
      speedMod = 1.0f;
      IsMoving = true;
      engine::Transform& t = transform();
      targetRotation = CalculateRotationToPosition(t.position() + InputDirection);
      // A rotation already within rounding of the target is set outright; otherwise the turn is
      // limited to 1000 degrees per second, or 20 in a 0.02 s step.
      if (engine::Quaternion::Dot(t.rotation(), targetRotation) > 1.0f - 1e-6f)
        t.SetRotation(targetRotation);
      else
        t.SetRotation(engine::Quaternion::RotateTowards(t.rotation(), targetRotation, 1000.0f * dt));
    } else {
      speedMod = std::max(0.0f, speedMod - breakSpeed * dt);
    }
    // Has to run before the gravity line below, which uses the waterFloat set here.
    if (TouchingWater) WaterStep();
    float k = speedMod * runSpeed * dt;
    motion = {InputDirection.x * k, 0.0f, InputDirection.z * k};

    engine::CollisionFlags flags = controller ? controller->collisionFlags() : engine::CollisionNone;
    if (flags & engine::CollisionBelow) {
      // Gravity is still added below, so the Move keeps pressing slightly down and can find the
      // ground again.
      currentFallSpeed = 0.0f;
      if (isFalling) Land();
      if (!TouchingWater) PlayIfIdle(runParticle.get());
    } else if (!isFalling && !TouchingWater) {
      engine::RaycastHit hit;
      bool found = engine::Physics::Raycast(transform().position(), Vector3::down(), hit);
      if (!found || hit.distance >= edgeHeightForJump) {
        Jump(jumpSpeed);
        Stop(runParticle.get());
      }
    }
  }
  // Runs for stunned and dead characters too. The lower bound keeps the fall from exceeding
  // maxFallSpeed.
  currentFallSpeed = std::max(currentFallSpeed - fallSpeed * waterFloat * dt, -maxFallSpeed);
  if (engine::CharacterController* c = controller.get(); c && c->enabled())
    c->Move({motion.x, currentFallSpeed * dt, motion.z});
}

}  // namespace game
