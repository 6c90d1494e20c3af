/*
 * Turns pointer events into button state, callbacks and a tint. A press arms the button and shows
 * it held, a release restores it, and the click that follows fires only if the press was accepted.
 * IsInteractable is asked again at each stage, so a button disabled midway stays silent.
 */
#include "engine/ui/Button.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RaiseCallbacks.hpp"

namespace engine {
bool Button::IsInteractable() const {
  return interactable && isActiveAndEnabled() && GroupState::Of(gameObject()).interactable;
}

void Button::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Button::SetPressed(bool pressed) {
  // Without this, a repeated press would save the shrunken scale as the rest scale: at
  // pressedScale 0.9, 0.9 instead of 1.
  if (pressed == pressed_) return;
  if (pressedScale != 1.0f) {
    if (pressed) {
      restScale_ = transform().localScale();
      transform().SetLocalScale(restScale_ * pressedScale);
    } else {
      transform().SetLocalScale(restScale_);
    }
  }
  pressed_ = pressed;
  UpdateVisual();
}

void Button::OnPointerDown(const PointerEventData& e) {
  armed_ = IsInteractable();
  if (!armed_) return;
  SetPressed(true);
  RaiseCallbacks(onPointerDown, e);
}

void Button::OnPointerUp(const PointerEventData& e) {
  // Read before SetPressed clears it; a release without an accepted press raises nothing.
  bool was = pressed_;
  SetPressed(false);
  if (was && IsInteractable()) RaiseCallbacks(onPointerUp, e);
}

void Button::OnPointerClick(const PointerEventData&) {
  // Only a press the button took counts: one made while it was disabled does not click later.
  bool armed = armed_;
  armed_ = false;
  if (armed) Click();
}

void Button::Click() {
  if (!IsInteractable()) return;
  RaiseCallbacks(onClick);
}

void Button::OnDisable() {
  SetPressed(false);
  // SetPressed returns early when the button was not held, so the tint is refreshed here as well.
  UpdateVisual();
}

// Polled each frame because interactable or a canvas group can change without a pointer event.
void Button::LateUpdate() { UpdateVisual(); }

void Button::UpdateVisual() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();  // it may have been added after us
  Graphic* g = targetGraphic.get();
  if (!g) return;
  g->stateTint = !IsInteractable() ? disabledColor : (pressed_ ? pressedColor : normalColor);
}

void Button::Fields(FieldVisitor& v) {
  v("interactable", interactable);
  v("targetGraphic", targetGraphic);
  v("normalColor", normalColor);
  v("pressedColor", pressedColor);
  v("disabledColor", disabledColor);
  v("pressedScale", pressedScale);
}

}  // namespace engine

