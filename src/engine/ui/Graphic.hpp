#pragma once
// Base of everything a canvas draws (images, raw images, labels): colour, material, and whether
// pointers can hit it. A graphic draws in its object's RectTransform (added when missing) and
// only below a Canvas.
#include "engine/core/Component.hpp"
#include "engine/core/Vector.hpp"
#include "engine/ui/UiMaterial.hpp"

namespace engine {

class RenderBackend;
class RectTransform;

class Graphic : public Component {
 public:
  Color color = Color::white();
  /// Pointers hit this graphic's rect, even where it is fully transparent (alpha 0): a clear
  /// image is how an input area is made.
  bool raycastTarget = true;
  UiMaterial material;
  /// Multiplied into the colour by a Button showing its state (pressed, disabled); not a field.
  Color stateTint = Color::white();

  RectTransform& rectTransform();
  /// The colour as drawn before the canvas groups' alpha: colour x state tint, through the material.
  Color DrawColor() const { return material.Apply(color * stateTint); }
  /// True when the screen point lies in this graphic's rect as of the last layout (rotation
  /// and scale included).
  virtual bool Raycast(Vector2 screenPoint);
  /// Draws with the canvas groups' alpha multiplied in. The rect is up to date.
  virtual void Draw(RenderBackend& backend, float groupAlpha) = 0;

  void Awake() override;
  void Fields(FieldVisitor& v) override;
};

}  // namespace engine
