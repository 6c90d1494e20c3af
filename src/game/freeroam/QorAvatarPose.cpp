/*
 * Reads the animator's parameters and current state on each frame and turns them into local
 * rotations for the limbs and body. Two values carry over between frames: phase_ drives the swing,
 * and fall_ eases the body toward lying down or upright.
 */
#include "game/freeroam/QorAvatarPose.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/physics3d/Animator.hpp"

namespace game {

using engine::Quaternion;

void QorAvatarPose::Fields(engine::FieldVisitor& v) {
  v("animator", animator);
  v("body", body);
  v("leftLeg", leftLeg);
  v("rightLeg", rightLeg);
  v("leftArm", leftArm);
  v("rightArm", rightArm);
}

void QorAvatarPose::Update() {
  engine::Animator* a = animator.get();
  if (!a) return;
  float dt = engine::Time::deltaTime();
  float speed = a->GetFloat("MoveSpeed");
  bool swimming = a->GetBool("Swimming");
  bool inAir = a->GetBool("InAir");
  bool stun = a->GetBool("Stun");
  // Accumulating the phase keeps the swing continuous when the speed changes. Speed 10 advances it
  // by 12 radians per second, and the cap at 30 limits it to 36.
  phase_ += dt * (swimming ? 6.0f : std::min(speed, 30.0f) * 1.2f);
  // The swing widens with speed up to 40 degrees, reached at speed 10; at speed 5 it is 20.
  float swing = inAir ? 0.0f : std::min(speed / 10.0f, 1.0f) * 40.0f * std::sin(phase_);
  float legTuck = inAir ? 35.0f : 0.0f;
  float armLift = swimming ? 150.0f + 30.0f * std::sin(phase_) : (inAir ? 120.0f : 0.0f);
  if (leftLeg) leftLeg->SetLocalRotation(Quaternion::Euler(swing - legTuck, 0, 0));
  if (rightLeg) rightLeg->SetLocalRotation(Quaternion::Euler(-swing - legTuck, 0, 0));
  if (leftArm) leftArm->SetLocalRotation(Quaternion::Euler(-swing * 0.8f, 0, armLift > 0 ? armLift : 0));
  if (rightArm) rightArm->SetLocalRotation(Quaternion::Euler(swing * 0.8f, 0, armLift > 0 ? -armLift : 0));
  const std::string& state = a->currentState();
  float fallTarget = state == "DieForward" ? 90.0f : state == "DieBackwards" ? -90.0f : 0.0f;
  // At a frame time of 0.05 s this closes 30% of the gap; the cap at 1 prevents overshoot on long
  // frames.
  fall_ += (fallTarget - fall_) * std::min(1.0f, dt * 6.0f);
  if (engine::Transform* b = body.get()) {
    float wobble = stun ? 20.0f * std::sin(engine::Time::time() * 18.0f) : 0.0f;
    float lean = swimming ? 55.0f : 0.0f;
    b->SetLocalRotation(Quaternion::Euler(fall_ + lean, wobble * 2.0f, wobble));
  }
}

}  // namespace game
