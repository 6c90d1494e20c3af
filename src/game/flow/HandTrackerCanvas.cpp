/*
 * Draws a hand image at the pointer. With followMouse set, the hand stays visible, follows the
 * pointer and shrinks and tilts while the button is held; otherwise it fades in during a touch or
 * press and out afterwards. Update drives both modes, and the showingHand and pressingHand flags
 * make tweens start on a change, not every frame.
 */
#include "game/flow/HandTrackerCanvas.hpp"

#include "engine/core/Input.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/TransformTweens.hpp"
#include "engine/core/TweenManager.hpp"
#include "engine/core/Tweens.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

namespace game {

void HandTrackerCanvas::Fields(engine::FieldVisitor& v) {
  v("hand", hand);
  v("followMouse", followMouse);
}

void HandTrackerCanvas::Start() {
  // Starts transparent to match showingHand, so the first ShowHand(true) has something to fade in.
  if (hand) hand->color.a = 0.0f;
  if (followMouse) ShowHand(true);
}

void HandTrackerCanvas::Update() {
  const bool held = engine::Input::GetMouseButton(0);
  if (followMouse) {
    PlaceHand();
    PressHand(held);
    return;
  }
  ShowHand(engine::Input::touchCount() > 0 || held);
  // ShowHand has just updated the flag: the hand is placed in the first frame of a touch, and on
  // release it fades out where it last was.
  if (showingHand) PlaceHand();
}

void HandTrackerCanvas::PlaceHand() {
  if (!hand) return;
  // A rect never laid out ignores its Transform at its first layout: lay it out first.
  if (auto* rt = hand->gameObject().GetComponent<engine::RectTransform>()) rt->Refresh();
  // The first finger when there is one (the mouse counts as one), else the mouse.
  const engine::Vector2 p =
      engine::Input::touchCount() > 0 ? engine::Input::GetTouch(0).position : engine::Input::mousePosition();
  engine::Transform& t = hand->transform();
  // Keeps the hand's own z, as the pointer gives just x and y.
  t.SetPosition({p.x, p.y, t.position().z});
}

void HandTrackerCanvas::ShowHand(bool show) {
  if (show != showingHand && hand) {
    // Finishes a fade still running, so two tweens don't write the same colour.
    engine::TweenManager::Current().Complete(hand.get());
    // The tween holds a Ref, so an image destroyed during the fade is skipped.
    engine::Ref<engine::Image> image = hand;
    engine::Tweens::ToAlpha([image] { return image ? image->color : engine::Color::white(); },
                            [image](engine::Color c) {
                              if (image) image->color = c;
                            },
                            show ? 1.0f : 0.0f, kShowDuration)
        .SetTarget(hand.get());
  }
  showingHand = show;
}

void HandTrackerCanvas::PressHand(bool press) {
  if (press != pressingHand && hand) {
    engine::Transform& t = hand->transform();
    // Ends the previous press or release before the opposite one starts.
    engine::TweenManager::Current().Complete(&t);
    const float s = press ? kPressedScale : 1.0f;
    engine::TransformTweens::LocalScale(t, {s, s, s}, kPressDuration);
    engine::Transform* p = &t;
    engine::Tweens::Rotate([p] { return p->localRotation(); }, [p](engine::Quaternion q) { p->SetLocalRotation(q); },
                           engine::Vector3{0.0f, 0.0f, press ? kPressedTilt : 0.0f}, kPressDuration)
        .SetTarget(p);
  }
  pressingHand = press;
}

}  // namespace game
