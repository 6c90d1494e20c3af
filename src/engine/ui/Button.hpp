#pragma once
// A pressable control. A click is a press and a release on the same button, the release still
// over it, with the button interactable at both ends (its own flag, its component enabled, and
// every canvas group above it interactable).
//
// The target graphic (default: the graphic on the button's object) shows the state by tint:
// normal, pressed or disabled. pressedScale, when not 1, scales the object while it is held.
#include <functional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Vector.hpp"
#include "engine/ui/PointerEventData.hpp"
#include "engine/ui/PointerHandler.hpp"

namespace engine {

class Graphic;

class Button : public Component, public PointerHandler {
 public:
  ENGINE_COMPONENT(Button)
  using Callback = std::function<void()>;
  using PointerCallback = std::function<void(const PointerEventData&)>;

  bool interactable = true;
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  /// Scale factor on the object's rest scale while held; 1 leaves the scale alone.
  float pressedScale = 1.0f;

  /// Raised on a click, in subscription order.
  std::vector<Callback> onClick;
  /// Raised on a press and on its release while the button is interactable.
  std::vector<PointerCallback> onPointerDown;
  std::vector<PointerCallback> onPointerUp;

  /// Own flag, enabled, and every canvas group above allows it.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }
  /// Raises onClick as a click would (when interactable).
  void Click();

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;
  void Fields(FieldVisitor& v) override;

  /// Applies the current state's tint to the target graphic (the UI system calls it before drawing).
  void UpdateVisual();

 private:
  void SetPressed(bool pressed);

  bool pressed_ = false;
  bool armed_ = false;  // the current press was taken while interactable
  Vector3 restScale_{1, 1, 1};
};

}  // namespace engine
