#pragma once
// The rich-text tags of labels, parsed into runs of styled text and inline icons.
//
// Tags (names case-insensitive, values optionally in double quotes):
//   <sprite=N>                     icon N of the label's sprite sheet
//   <b> </b>                       bold
//   <color=#RRGGBB> <color=#RRGGBBAA> <color=NAME> </color>   (NAME: white, black, red, green,
//                                  blue, yellow, orange, purple, grey/gray)
//   <size=N> <size=N%> </size>     em size in canvas units, or a percentage of the label's size
//   <br>                           line break
// Anything else between '<' and '>' (unknown names, bad values, a '<' with no '>') stays text.
// A closing tag with nothing open is dropped.
#include <string_view>
#include <vector>

#include "engine/core/Vector.hpp"

namespace engine {

struct RichStyle {
  bool bold = false;
  bool hasColor = false;
  Color color = Color::white();
  /// 0: the label's size; > 0: em size in canvas units; < 0: -fraction of the label's size.
  float size = 0.0f;
  bool operator==(const RichStyle&) const = default;
};

struct RichRun {
  enum class Kind { Text, Sprite };
  Kind kind = Kind::Text;
  /// Text runs: a view into the parsed string (or a static "\n" for <br>). May hold '\n'.
  std::string_view text;
  /// Sprite runs: the index asked for (may be out of the sheet's range, or negative).
  int sprite = -1;
  RichStyle style;
};

/// Text runs that are adjacent in the source and equally styled are merged.
std::vector<RichRun> ParseRichText(std::string_view text);
/// The same into `out` (cleared first), keeping its room.
void ParseRichText(std::string_view text, std::vector<RichRun>& out);

}  // namespace engine
