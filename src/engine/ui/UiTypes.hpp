#pragma once
// Small value types shared by the UI components, with their names in files.
#include <string_view>

#include "engine/core/Fields.hpp"
#include "engine/core/Vector.hpp"
#include "engine/render/TextFormat.hpp"

namespace engine {

/// The nine places of a box inside a rect: text alignment and the child alignment of layouts.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

template <>
struct EnumNames<TextAnchor> {
  static constexpr std::string_view names[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                               "MiddleLeft", "MiddleCenter", "MiddleRight",
                                               "LowerLeft",  "LowerCenter",  "LowerRight"};
};

template <>
struct EnumNames<TextStyle> {
  static constexpr std::string_view names[] = {"Plain", "Outline", "DropOutline", "Shadow"};
};

/// Where an anchor sits across a rect: x 0 (left), 0.5 or 1 (right); y 0 (bottom), 0.5 or 1 (top).
constexpr Vector2 AnchorFraction(TextAnchor a) {
  int i = static_cast<int>(a);
  if (i < 0 || i > 8) i = 4;
  return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}
constexpr HAlign HorizontalOf(TextAnchor a) {
  float x = AnchorFraction(a).x;
  return x < 0.25f ? HAlign::Left : (x > 0.75f ? HAlign::Right : HAlign::Center);
}
constexpr VAlign VerticalOf(TextAnchor a) {
  float y = AnchorFraction(a).y;
  return y < 0.25f ? VAlign::Bottom : (y > 0.75f ? VAlign::Top : VAlign::Middle);
}

/// Padding inside a layout group, in canvas units.
struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
  void Fields(FieldVisitor& v) {
    v("left", left);
    v("right", right);
    v("top", top);
    v("bottom", bottom);
  }
};

}  // namespace engine
