/*
 * Turns a press into a steering direction for the character. Down marks the press, Update calls
 * Drag on each frame while it lasts, and Up centres the knob and zeroes the direction. Presses
 * come either from the GameUi event lists through Relay objects or from the touch polling in
 * Update, with subscribedToInput choosing between them. Drag scales by the radius that Start
 * measures, so Start has to run first.
 */
#include "game/freeroam/CharacterJoystick.hpp"

#include <algorithm>

#include "engine/core/Input.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/RectTransformUtility.hpp"
#include "game/freeroam/QorCharacter.hpp"
#include "game/ui/GameUi.hpp"

namespace game {

using engine::Vector2;
using engine::Vector3;

void CharacterJoystick::Relay::operator()() const {
  CharacterJoystick* j = joystick.get();
  if (!j) return;
  if (down)
    j->Down();
  else
    j->Up();
}

void CharacterJoystick::Fields(engine::FieldVisitor& v) {
  v("character", character);
  v("canvas", canvas);
  v("right", right);
  v("center", center);
  v("fixedCenter", fixedCenter);
  v("fixedPosition", fixedPosition);
  v("disapear", disapear);
}

void CharacterJoystick::Start() {
  // Laid out first: a canvas places its rects in its own pass, which may not have run yet.
  if (auto* rect = GetComponent<engine::RectTransform>()) rect->Refresh();
  if (right) right->Refresh();
  if (center) center->Refresh();
  initialPosition = transform().position();
  // The radius is the horizontal distance from the knob's centre to the `right` marker. Without
  // both rects it stays 0, and Drag then gives the character no direction.
  if (right && center) radius = right->transform().position().x - center->transform().position().x;
}

void CharacterJoystick::SubscribeToGameUi(GameUi& gameUi) {
  // Removing earlier entries first keeps a repeated subscription from calling Down and Up twice
  // per press.
  UnsubscribeToGameUi(gameUi);
  gameUi.OnInputDown.push_back(Relay{engine::Ref<CharacterJoystick>(this), this, true});
  gameUi.OnInputUp.push_back(Relay{engine::Ref<CharacterJoystick>(this), this, false});
  subscribedTo_ = &gameUi;
  subscribedToInput = true;
}

void CharacterJoystick::UnsubscribeToGameUi(GameUi& gameUi) {
  auto mine = [this](const GameUi::Callback& cb) {
    const Relay* r = cb.target<Relay>();
    // `owner` is only compared, never dereferenced. Relays whose joystick is gone are removed as
    // well, whoever added them; callbacks of other types give a null target and stay.
    return r && (r->owner == this || !r->joystick);
  };
  std::erase_if(gameUi.OnInputDown, mine);
  std::erase_if(gameUi.OnInputUp, mine);
  subscribedTo_ = nullptr;
  subscribedToInput = false;
}

void CharacterJoystick::OnDestroy() {
  if (GameUi* ui = subscribedTo_.get()) UnsubscribeToGameUi(*ui);
}

void CharacterJoystick::Update() {
  if (!subscribedToInput && engine::Input::touchCount() == 1) {
    engine::Touch t = engine::Input::GetTouch(0);
    if (t.phase == engine::TouchPhase::Began)
      Down();
    else if (t.phase == engine::TouchPhase::Ended)
      Up();
  }
  if (disapear) {
    if (fixedCenter) fixedCenter->gameObject().SetActive(isDown);
    if (center) center->gameObject().SetActive(isDown);
  }
  if (isDown) Drag();
}

void CharacterJoystick::Down() {
  if (!fixedPosition) {
    Vector2 m = CanvasMousePosition();
    transform().SetPosition({m.x, m.y, 0.0f});
  }
  isDown = true;
}

void CharacterJoystick::Up() {
  if (center) center->SetAnchoredPosition(Vector2::zero());
  // Drag stops with the release, so the last direction would keep the character running if it were
  // not zeroed here.
  if (QorCharacter* c = character.get()) c->InputDirection = Vector3::zero();
  transform().SetPosition(initialPosition);
  isDown = false;
}

void CharacterJoystick::Drag() {
  Vector3 p = transform().position();
  Vector2 m = CanvasMousePosition();
  Vector3 v{m.x - p.x, m.y - p.y, -p.z};
  float d = v.magnitude();
  Vector3 knob{m.x, m.y, 0.0f};
  // Past the rim, a fixed joystick pulls the knob back and a floating one drags its base along.
  // With radius 50, base at (0, 0) and finger at (80, 0), the fixed knob stops at x = 50, while
  // the floating base moves to x = 30 and its knob stays at 80.
  if (d > radius && d > 0.0f) {
    Vector3 n = v * (1.0f / d);
    if (fixedPosition) {
      knob = p + n * radius;
    } else {
      transform().SetPosition({m.x - n.x * radius, m.y - n.y * radius, -n.z * radius});
    }
  }
  if (center) center->transform().SetPosition(knob);
  QorCharacter* c = character.get();
  if (!c || radius <= 0.0f) return;
  // Read after the base may have moved. In the example above, with the base itself as reference,
  // both kinds give an input of 1.
  Vector3 base = fixedCenter ? fixedCenter->transform().position() : transform().position();
  c->InputDirection = {(knob.x - base.x) / radius, 0.0f, (knob.y - base.y) / radius};
}

Vector2 CharacterJoystick::CanvasMousePosition() const {
  Vector2 pointer = engine::Input::touchCount() > 0 ? engine::Input::GetTouch(0).position : engine::Input::mousePosition();
  engine::Canvas* cv = canvas.get();
  engine::RectTransform* rect = cv ? cv->GetComponent<engine::RectTransform>() : nullptr;
  Vector2 local;
  // Without a canvas rect, or when the conversion fails, the raw screen position is used.
  if (!rect || !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, pointer, local)) return pointer;
  Vector3 world = cv->transform().TransformPoint({local.x, local.y, 0.0f});
  return {world.x, world.y};
}

}  // namespace game
