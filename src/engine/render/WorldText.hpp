#pragma once
// A text placed in the world (floating damage numbers, labels over objects). It faces the screen;
// its font size is in world units (the em height), so it grows and shrinks with the camera's
// distance and with the object's scale. The box aligns on the object's position as hAlign /
// vAlign say, and turns with the object's rotation about the view axis.
#include <string>

#include "engine/render/Renderer.hpp"
#include "engine/render/TextFormat.hpp"

namespace engine {

class WorldText final : public Renderer {
 public:
  ENGINE_COMPONENT(WorldText)

  std::string text;
  float fontSize = 1.0f;  ///< world units
  int fontSet = 0;        ///< FontLibrary set
  bool bold = false;
  TextStyle style = TextStyle::Plain;
  Color effectColor = Color::black();  ///< outline or shadow colour
  HAlign hAlign = HAlign::Center;
  VAlign vAlign = VAlign::Middle;

  void Fields(FieldVisitor& v) override;
  void Draw(RenderContext& context) override;

  /// Integers shown in decimal.
  void SetText(std::string value) { text = std::move(value); }
  void SetText(int value) { text = std::to_string(value); }
  /// The format the text is drawn with this frame and where its anchor lands (pixels); false
  /// when it is not drawn (behind the camera, empty, or smaller than a pixel).
  bool Layout(const CameraView& view, TextFormat& format, Vector2& anchor) const;
};

}  // namespace engine
