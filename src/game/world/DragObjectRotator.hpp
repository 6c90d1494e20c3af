#pragma once
// Spins its object about the world vertical axis while the player drags after pressing on the
// object's collider. Pointer movement is measured in screen widths on both axes, so a drag
// across the full width turns the object by `sensitivity` degrees.
#include "engine/core/Component.hpp"
#include "engine/core/Fields.hpp"
#include "engine/core/Vector.hpp"

namespace game {

class DragObjectRotator : public engine::Component {
 public:
  ENGINE_COMPONENT(DragObjectRotator)

  float sensitivity = 250.0f;  ///< degrees per screen width

  bool isRotating() const { return _isRotating; }
  engine::Vector3 rotation() const { return _rotation; }

  void Fields(engine::FieldVisitor& v) override { v("sensitivity", sensitivity); }
  void Start() override;
  void Update() override;
  void OnPointerDown(const engine::PointerEventData&) override;
  void OnPointerUp(const engine::PointerEventData&) override;

  /// The pointer (mouse or first touch) divided by the screen width on both axes.
  static engine::Vector3 RelativePointerPosition();

 private:
  engine::Vector3 _mouseReference{};
  engine::Vector3 _mouseOffset{};
  engine::Vector3 _rotation{};
  bool _isRotating = false;
};

}  // namespace game
