/*
 * Turns a press and drag into rotation: the press stores a reference point, and each Update while
 * pressed rotates by the movement since that point and then moves it on.
 */
#include "game/world/DragObjectRotator.hpp"

#include <algorithm>

#include "engine/core/Input.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"

namespace game {

using engine::Vector3;

Vector3 DragObjectRotator::RelativePointerPosition() {
  using engine::Input;
  const engine::Vector2 p = Input::touchCount() > 0 ? Input::GetTouch(0).position : Input::mousePosition();
  // At least 1, so a zero width cannot divide.
  const float w = static_cast<float>(std::max(1, engine::Screen::width()));
  return {p.x / w, p.y / w, 0.0f};
}

void DragObjectRotator::Start() { _rotation = {}; }

void DragObjectRotator::OnPointerDown(const engine::PointerEventData&) {
  _isRotating = true;
  _mouseReference = RelativePointerPosition();
}

void DragObjectRotator::OnPointerUp(const engine::PointerEventData&) { _isRotating = false; }

void DragObjectRotator::Update() {
  if (!_isRotating) return;
  const Vector3 r = RelativePointerPosition();
  _mouseOffset = r - _mouseReference;
  // At sensitivity 250, an offset of (0.1, 0) turns by -25 degrees, while (0.1, -0.1) cancels out.
  _rotation.y = -(_mouseOffset.x + _mouseOffset.y) * sensitivity;
  transform().Rotate(_rotation, engine::Space::World);
  _mouseReference = r;
}

}  // namespace game
