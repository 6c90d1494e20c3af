#pragma once
// Marks a component that takes pointer presses on its object.
//
// A press on a raycast graphic goes to the nearest object at or above that graphic (up to its
// canvas) carrying a component that derives from PointerHandler; when there is none, to the
// graphic's own object. Every enabled component of that object then gets Component::OnPointerDown,
// and later OnPointerUp (wherever the pointer is released). So a label inside a button sends the
// press to the button.
namespace engine {

struct PointerEventData;

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  /// Pressed and released on this object, the release still over it.
  virtual void OnPointerClick(const PointerEventData&) {}
  /// The pointer that pressed this object moved.
  virtual void OnDrag(const PointerEventData&) {}
};

}  // namespace engine
