/*
 * Alternates a per-frame walk with two routines. IGo puts the hand back at its start, fades it in
 * and sets canMove; Update then moves it from offset to offset, and after the last one clears
 * canMove and starts IRestart, which fades it out and starts IGo again. The routines and Update
 * share goingIndex, target and canMove, and each target is computed from the startingPos that
 * Start records.
 */
#include "game/flow/TutorialHand.hpp"

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/Tweens.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"

namespace game {

using engine::Vector3;

void TutorialHand::Fields(engine::FieldVisitor& v) {
  v("to", to);
  v("moveSpeed", moveSpeed);
  v("localPosition", localPosition);
  v("sr", sr);
  v("image", image);
  v("goOnStart", goOnStart);
}

Vector3 TutorialHand::Position() const { return localPosition ? transform().localPosition() : transform().position(); }

void TutorialHand::SetPosition(Vector3 p) {
  if (localPosition)
    transform().SetLocalPosition(p);
  else
    transform().SetPosition(p);
}

Vector3 TutorialHand::GetPositionByIndex(int i) const { return startingPos + to[static_cast<size_t>(i)]; }

engine::Color TutorialHand::HandColor() const {
  if (sr) return sr->color;
  if (image) return image->color;
  return engine::Color::white();
}

// Writes both drawables when both are set, whereas HandColor reads the sprite first.
void TutorialHand::SetHandColor(engine::Color c) {
  if (sr) sr->color = c;
  if (image) image->color = c;
}

// The tween's callbacks hold a Ref and test it on each call, so a hand that goes away during a
// fade is no longer touched.
void TutorialHand::FadeTo(float alpha) {
  engine::Ref<TutorialHand> self(this);
  engine::Tweens::ToAlpha([self] { return self ? self->HandColor() : engine::Color::white(); },
                          [self](engine::Color c) {
                            if (self) self->SetHandColor(c);
                          },
                          alpha, kFade)
      .SetTarget(this);
}

void TutorialHand::Start() {
  SetHandColor({1.0f, 1.0f, 1.0f, 0.0f});
  // A rect never laid out ignores its Transform: lay it out so the start is where it shows.
  if (auto* rt = gameObject().GetComponent<engine::RectTransform>()) rt->Refresh();
  // The offsets are measured from here: a start of (100, 50) and an offset of (30, 0) give a
  // target of (130, 50).
  startingPos = Position();
  if (goOnStart) Go();
}

void TutorialHand::Go() { StartRoutine(IGo()); }

void TutorialHand::Restart() {
  canMove = false;
  StartRoutine(IRestart());
}

void TutorialHand::Update() {
  if (!canMove || to.empty()) return;
  const Vector3 p = Position();
  const Vector3 toTarget = target - p;
  const float step = moveSpeed * engine::Time::deltaTime();
  const float distance = toTarget.magnitude();
  // Arrival is judged on what was written: reading a world position back through the parents
  // can miss the target by more than the 1e-5 tolerance at pixel coordinates.
  const bool arrived = distance <= step || toTarget.sqrMagnitude() < 9.9999994e-11f;
  // Landing exactly on the target stops overshoot and keeps a zero distance out of the division.
  // With a step of 0.01 and 0.004 left, the hand is placed on the target.
  SetPosition(arrived ? target : p + toTarget / distance * step);
  if (!arrived) return;
  ++goingIndex;
  // With two offsets, arriving at index 1 raises goingIndex to 2 and ends the walk.
  if (goingIndex >= static_cast<int>(to.size())) {
    canMove = false;
    StartRoutine(IRestart());
  } else {
    target = GetPositionByIndex(goingIndex);
  }
}

engine::Routine TutorialHand::IGo() {
  co_await engine::NextFrame();
  if (to.empty()) co_return;  // nowhere to walk: stays hidden
  goingIndex = 0;
  target = GetPositionByIndex(0);
  SetPosition(startingPos);
  FadeTo(1.0f);
  // Walking begins together with the fade-in, not after it.
  canMove = true;
}

engine::Routine TutorialHand::IRestart() {
  FadeTo(0.0f);
  co_await engine::WaitSeconds(kFade);
  StartRoutine(IGo());
}

}  // namespace game
