#pragma once
// Lays rich-text runs out into lines of equally formatted segments, in pixels, and draws them
// aligned in a rect. Measuring needs a backend (fonts); the null backend measures too.
#include <functional>
#include <span>
#include <vector>

#include "engine/render/RectF.hpp"
#include "engine/render/TextFormat.hpp"
#include "engine/ui/RichText.hpp"
#include "engine/ui/Sprite.hpp"
#include "engine/ui/UiTypes.hpp"

namespace engine {

class RenderBackend;

struct TextLayoutSettings {
  /// Font set, bold, size (pixels), colour and look of untagged text; its alignment is unused.
  TextFormat format;
  /// Pixels per canvas unit, for <size=N>.
  float unitPixels = 1.0f;
  /// Pixels; above 0, lines break at spaces to stay within it (a longer word overflows).
  float maxWidth = 0.0f;
  /// Icons for <sprite=N>; indexes outside it draw nothing and take no space.
  const std::vector<Sprite>* sheet = nullptr;
  bool grayIcons = false;
  Color iconTint = Color::white();
  /// Colour of a run with a <color> tag; null: the tag's colour as is.
  std::function<Color(const Color&)> tagColor;
};

struct TextSegment {
  TextFormat format;
  std::vector<TextRun> runs;  // views into the laid-out text
  float width = 0.0f;
  bool hasIcons = false;
};

struct TextLine {
  std::vector<TextSegment> segments;
  float width = 0.0f, height = 0.0f;
};

struct TextLayout {
  std::vector<TextLine> lines;
  /// Widest line and all lines' heights, pixels.
  Vector2 size;
  /// Lines not in use, kept with their room for a later layout into this one (not drawn).
  std::vector<TextLine> spare;
};

TextLayout LayoutText(RenderBackend& backend, std::span<const RichRun> runs, const TextLayoutSettings& settings);
/// The same into `out`, reusing its lines' storage (nothing is allocated for a text laid out
/// in no more lines, segments and runs than `out` held).
void LayoutText(RenderBackend& backend, std::span<const RichRun> runs, const TextLayoutSettings& settings,
                TextLayout& out);

/// Draws the lines inside `rect` (pixels) as `alignment` places the block and each line.
void DrawTextLayout(RenderBackend& backend, const TextLayout& layout, const RectF& rect, TextAnchor alignment);

}  // namespace engine
