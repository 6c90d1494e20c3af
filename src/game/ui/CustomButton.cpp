#include "game/ui/CustomButton.hpp"

#include "engine/core/Tweens.hpp"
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
    toScale = startingScale + engine::Vector3{scaleAmount, scaleAmount, scaleAmount};
  }
  started_ = true;
}

void CustomButton::Down() {
  if (!started_) Start();
  if (IsDownAndUp()) {
    if (!top || !bottom) return;
    engine::Ref<engine::Transform> face(&top->transform());
    engine::Tweens::To([face] { return face ? face->position() : engine::Vector3{}; },
                       [face](engine::Vector3 p) {
                         if (face) face->SetPosition(p);
                       },
                       bottom->transform().position(), kPressTime)
        .SetTarget(face.get())
        .SetUpdate(true);
  } else if (IsScaleAnimation()) {
    engine::Ref<engine::Transform> t(&transform());
    engine::Tweens::To([t] { return t ? t->localScale() : engine::Vector3{}; },
                       [t](engine::Vector3 s) {
                         if (t) t->SetLocalScale(s);
                       },
                       toScale, kPressTime)
        .SetTarget(t.get())
        .SetUpdate(true);
  }
}

void CustomButton::Up() {
  if (!started_) Start();
  if (IsDownAndUp()) {
    if (!top) return;
    engine::Ref<engine::Transform> face(&top->transform());
    engine::Tweens::To([face] { return face ? face->localPosition() : engine::Vector3{}; },
                       [face](engine::Vector3 p) {
                         if (face) face->SetLocalPosition(p);
                       },
                       startingTopLocalPos, kPressTime)
        .SetTarget(face.get())
        .SetUpdate(true);
  } else if (IsScaleAnimation()) {
    engine::Ref<engine::Transform> t(&transform());
    engine::Tweens::To([t] { return t ? t->localScale() : engine::Vector3{}; },
                       [t](engine::Vector3 s) {
                         if (t) t->SetLocalScale(s);
                       },
                       startingScale, kPressTime)
        .SetTarget(t.get())
        .SetUpdate(true);
  }
}

void CustomButton::Fields(engine::FieldVisitor& v) {
  v("buttonType", buttonType);
  v("top", top);
  v("bottom", bottom);
  v("scaleAmount", scaleAmount);
}

}  // namespace game
