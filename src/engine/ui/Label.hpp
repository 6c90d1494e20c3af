#pragma once
// A rich-text label: font set, size, colour, alignment in its rect, one of four looks (plain,
// outline, drop outline, shadow), inline <sprite=N> icons and the tags listed in RichText.hpp.
//
// Sizes are canvas units (so text scales with the canvas and the object's scale). Text is drawn
// upright: the rect's rotation moves where it lands but does not turn the glyphs.
#include <string>
#include <vector>

#include "engine/render/TextFormat.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RichText.hpp"
#include "engine/ui/TextLayout.hpp"
#include "engine/ui/UiTypes.hpp"

namespace engine {

class Label : public Graphic {
 public:
  ENGINE_COMPONENT(Label)
  Label() {
    raycastTarget = false;  // text rarely takes presses; a button's image does
    // Room for the texts a label is given later (a tutorial step, a localised line), made with
    // the scene rather than when a dialog first shows in play.
    parsedText_.reserve(kReservedChars);
    runs_.reserve(kReservedRuns);
    layout_.lines.reserve(kReservedLines);
    layout_.spare.resize(kReservedLines);
    for (TextLine& line : layout_.spare) line.segments.emplace_back().runs.reserve(4);
  }

  std::string text;
  /// Tags are read; off, the text is drawn exactly as written.
  bool richText = true;
  /// FontLibrary set: 0 the default set, 1 the second (Liberation Sans).
  int fontSet = 0;
  bool bold = false;
  float fontSize = 36.0f;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  TextStyle style = TextStyle::Plain;
  /// Outline or shadow colour.
  Color effectColor = Color::black();
  /// Outline thickness or shadow offset, canvas units; 0 derives it from the size.
  float effectSize = 0.0f;
  /// Breaks lines at spaces to fit the rect's width.
  bool wrap = false;
  /// Picks the largest size in fontSizeMin..fontSizeMax at which the text fits the rect.
  bool autoSize = false;
  float fontSizeMin = 10.0f;
  float fontSizeMax = 72.0f;
  /// Sheet of the <sprite=N> icons; empty: the library's default sheet.
  std::string spriteSheet;

  /// Size of the text at fontSize without wrapping, canvas units.
  Vector2 PreferredSize(RenderBackend& backend);
  /// The size used by the last draw (differs from fontSize with autoSize).
  float drawnFontSize() const { return drawnFontSize_; }

  void Draw(RenderBackend& backend, float groupAlpha) override;
  void Fields(FieldVisitor& v) override;

 private:
  static constexpr std::size_t kReservedChars = 160, kReservedRuns = 8, kReservedLines = 6;
  const std::vector<RichRun>& Runs();
  TextLayoutSettings Settings(float sizeUnits, float unitPixels, float groupAlpha) const;
  float UnitPixels();

  // Everything a layout depends on; equal keys give equal layouts.
  struct LayoutKey {
    unsigned textVersion = 0, spriteVersion = 0;
    float size = 0, unit = 0, maxWidth = 0, effectSize = 0, alpha = 0;
    int fontSet = 0;
    bool bold = false, grayscale = false;
    TextStyle style = TextStyle::Plain;
    Color color, effectColor, stateTint;
    bool operator==(const LayoutKey&) const = default;
  };
  struct SizeKey {
    unsigned textVersion = 0, spriteVersion = 0;
    float boxWidth = 0, boxHeight = 0, unit = 0, min = 0, max = 0;
    int fontSet = 0;
    bool bold = false, wrap = false;
    bool operator==(const SizeKey&) const = default;
  };
  const TextLayout& LayoutAt(RenderBackend& backend, float sizeUnits, float unitPixels, float maxWidth,
                             float groupAlpha);

  std::string parsedText_;  // the runs view into this copy
  bool parsedRich_ = true;
  bool parsed_ = false;
  unsigned textVersion_ = 0;
  std::vector<RichRun> runs_;
  float drawnFontSize_ = 0.0f;
  // The last layout and the last auto size (a label drawn every frame lays out once).
  LayoutKey layoutKey_;
  TextLayout layout_;
  bool hasLayout_ = false;
  SizeKey sizeKey_;
  float autoSize_ = 0.0f;
  bool hasAutoSize_ = false;
};

}  // namespace engine
