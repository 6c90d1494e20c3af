#pragma once
// What a pointer handler is told about a press, a drag or a release. Positions are screen pixels,
// origin bottom-left, y up (as Input reports them).
#include "engine/core/Ref.hpp"
#include "engine/core/Vector.hpp"

namespace engine {

class SceneObject;

struct PointerEventData {
  /// Finger id (0 is the mouse as a touch); the events of one press share it.
  int pointerId = 0;
  bool fromMouse = false;
  Vector2 position;
  /// Movement since this pointer's previous event.
  Vector2 delta;
  /// Where the pointer went down.
  Vector2 pressPosition;
  /// The object that took the press; empty when the press hit no UI.
  Ref<SceneObject> pointerPress;
  /// Object of the topmost raycast graphic under `position`, or empty.
  Ref<SceneObject> hitObject;
};

}  // namespace engine
