#pragma once
// How a text is drawn: font set, size, colour, look and alignment; and the run list of a
// one-line label that mixes text with inline icons.
#include <cmath>
#include <string_view>

#include "engine/core/Vector.hpp"
#include "engine/render/RectF.hpp"
#include "engine/render/TextureId.hpp"

namespace engine {

/// The four looks of a label; values match the font sets' style order.
enum class TextStyle { Plain = 0, Outline = 1, DropOutline = 2, Shadow = 3 };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextFormat {
  int fontSet = 0;                   ///< FontLibrary set index; 0 is the default set
  bool bold = false;
  float size = 24.0f;                ///< em size in pixels (clamped to 1..512 when drawn)
  Color color = Color::white();
  TextStyle style = TextStyle::Plain;
  Color effectColor = Color::black(); ///< outline or shadow colour
  float effectSize = 0.0f;           ///< outline thickness / shadow offset in pixels; 0 derives it from size
  HAlign hAlign = HAlign::Left;      ///< which edge of the text box sits on the anchor
  VAlign vAlign = VAlign::Bottom;
  float rotation = 0.0f;             ///< degrees counter-clockwise, about the anchor
};

/// `offset` turned counter-clockwise by `degrees`.
inline Vector2 RotateOffset(Vector2 offset, float degrees) {
  if (degrees == 0.0f) return offset;
  float r = degrees * Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
  return {offset.x * c - offset.y * s, offset.x * s + offset.y * c};
}

/// Pixel size actually rasterised for a format.
inline int TextPixelSize(const TextFormat& f) {
  if (!(f.size >= 1.0f)) return 1;
  return f.size > 512.0f ? 512 : static_cast<int>(std::lround(f.size));
}

/// Outline thickness or shadow offset, pixels, at least 1.
inline int TextEffectPixels(const TextFormat& f) {
  float px = f.effectSize > 0.0f ? f.effectSize : static_cast<float>(TextPixelSize(f)) * 0.08f;
  if (!(px >= 1.0f)) return 1;
  return px > 32.0f ? 32 : static_cast<int>(std::lround(px));
}

/// One piece of a one-line label: text, or (when `icon` is set) an icon scaled to the line height
/// with the aspect of its uv part. A stale icon handle keeps its square space and draws nothing.
struct TextRun {
  std::string_view text;
  TextureId icon;
  RectF uv{0.0f, 0.0f, 1.0f, 1.0f};
  Color tint = Color::white();       ///< the label's alpha multiplies it

  static TextRun Text(std::string_view t) { return {t, {}, {0, 0, 1, 1}, Color::white()}; }
  static TextRun Icon(TextureId id, RectF uvRect = {0, 0, 1, 1}, Color tintColor = Color::white()) {
    return {{}, id, uvRect, tintColor};
  }
};

/// Offset from the anchor to the bottom-left corner of a box of `size` aligned on it.
inline Vector2 AlignOffset(Vector2 size, HAlign h, VAlign v) {
  float x = h == HAlign::Left ? 0.0f : (h == HAlign::Center ? -size.x * 0.5f : -size.x);
  float y = v == VAlign::Bottom ? 0.0f : (v == VAlign::Middle ? -size.y * 0.5f : -size.y);
  return {x, y};
}

/// The point of `rect` that a box aligned (h, v) inside it anchors to.
inline Vector2 AlignAnchor(const RectF& rect, HAlign h, VAlign v) {
  float x = h == HAlign::Left ? rect.x : (h == HAlign::Center ? rect.x + rect.width * 0.5f : rect.xMax());
  float y = v == VAlign::Bottom ? rect.y : (v == VAlign::Middle ? rect.y + rect.height * 0.5f : rect.yMax());
  return {x, y};
}

}  // namespace engine
