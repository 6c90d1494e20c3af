/*
 * Turns pointer events into a press animation: Awake subscribes Down and Up, Start records the
 * rest pose, and the two handlers tween between that pose and the pressed one. The rest pose has
 * to be recorded before the first tween moves anything.
 */
#include "game/ui/CustomButton.hpp"

#include "engine/core/TransformTweens.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "engine/ui/RectTransform.hpp"

namespace game {

void CustomButton::Awake() {
  engine::Ref<CustomButton> self(this);
  auto down = [self](const engine::PointerEventData&) {
    if (self && self->isActiveAndEnabled()) self->Down();
  };
  auto up = [self](const engine::PointerEventData&) {
    if (self && self->isActiveAndEnabled()) self->Up();
  };
  // Only one source is subscribed, the Button first, so an object carrying both components does
  // not animate twice per press.
  if (auto* button = GetComponent<engine::Button>()) {
    button->onPointerDown.push_back(down);
    button->onPointerUp.push_back(up);
  } else if (auto* events = GetComponent<engine::PointerEvents>()) {
    events->onPointerDown.push_back(down);
    events->onPointerUp.push_back(up);
  }
}

void CustomButton::Start() {
  if (IsDownAndUp()) {
    if (top) startingTopLocalPos = top->transform().localPosition();
  } else if (IsScaleAnimation()) {
    startingScale = transform().localScale();
    // The amount is added to each axis, not multiplied: with 0.2, a scale of 1 swells to 1.2 and a
    // scale of 2 to 2.2.
    toScale = startingScale + engine::Vector3{scaleAmount, scaleAmount, scaleAmount};
  }
  started_ = true;
}

void CustomButton::Down() {
  // A press may come before the engine has called Start, when toScale still holds its default of
  // 1.
  if (!started_) Start();
  if (IsDownAndUp()) {
    if (!top || !bottom) return;
    engine::TransformTweens::Position(top->transform(), bottom->transform().position(), kPressTime).SetUpdate(true);
  } else if (IsScaleAnimation()) {
    engine::TransformTweens::LocalScale(transform(), toScale, kPressTime).SetUpdate(true);
  }
}

void CustomButton::Up() {
  if (!started_) Start();
  if (IsDownAndUp()) {
    if (!top) return;
    // Returns to a local position, so the face fits its parent even if the whole button moved
    // while held.
    engine::TransformTweens::LocalPosition(top->transform(), startingTopLocalPos, kPressTime).SetUpdate(true);
  } else if (IsScaleAnimation()) {
    engine::TransformTweens::LocalScale(transform(), startingScale, kPressTime).SetUpdate(true);
  }
}

void CustomButton::Fields(engine::FieldVisitor& v) {
  v("buttonType", buttonType);
  v("top", top);
  v("bottom", bottom);
  v("scaleAmount", scaleAmount);
}

}  // namespace game
