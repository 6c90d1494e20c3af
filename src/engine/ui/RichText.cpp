/*
 * Turns tagged text into styled runs in one left-to-right scan. Run finds possible tags and hands
 * each body to Apply, which for a known tag first emits the text before it in the old style, then
 * changes the style state or adds a run of its own. A rejected tag changes nothing, so its
 * characters go out later as ordinary text. Text runs point into the source instead of copying it,
 * so the source must outlive them.
 */
#include "engine/ui/RichText.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace engine {
namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Strips one matching pair of quotes; a lone quote stays and makes the value fail to parse.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
  return v;
}

// The whole value must be a number, so "12px" fails, and so does "9999999999", which overflows
// int. A leading minus is accepted.
std::optional<int> ParseInt(std::string_view v) {
  if (v.empty() || v.size() > 10) return std::nullopt;
  int out = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  if (ec != std::errc() || end != v.data() + v.size()) return std::nullopt;
  return out;
}

std::optional<float> ParseNumber(std::string_view v) {
  if (v.empty() || v.size() > 16) return std::nullopt;
  // strtof needs a terminated string, which a view does not promise.
  std::string s(v);
  // Letting through only digits and dots keeps signs, exponents, hex, "inf" and "nan" away from
  // strtof, which would accept them. "1.2.3" passes here but fails the end check below.
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') return std::nullopt;
  char* end = nullptr;
  float f = std::strtof(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !std::isfinite(f)) return std::nullopt;
  return f;
}

std::optional<Color> ParseColor(std::string_view v) {
  if (!v.empty() && v.front() == '#') {
    std::string_view hex = v.substr(1);
    // The length is checked separately because from_chars would also take shorter numbers such as
    // "#FFF".
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    unsigned value = 0;
    auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
    if (ec != std::errc() || end != hex.data() + hex.size()) return std::nullopt;
    return Color::FromHex(value, hex.size() == 8);
  }
  static const struct {
    std::string_view name;
    unsigned rgb;
  } kNames[] = {{"white", 0xFFFFFF}, {"black", 0x000000},  {"red", 0xFF0000},    {"green", 0x00FF00},
                {"blue", 0x0000FF},  {"yellow", 0xFFFF00}, {"orange", 0xFF8000}, {"purple", 0xA020F0},
                {"grey", 0x808080},  {"gray", 0x808080}};
  for (const auto& n : kNames)
    if (EqualsNoCase(v, n.name)) return Color::FromHex(n.rgb);
  return std::nullopt;
}

// Built for a single Run: the constructor clears the output, but nothing resets the style state
// afterwards. pendingStart_ is the first source character not yet covered by a run or a tag.
class Parser {
 public:
  Parser(std::string_view src, std::vector<RichRun>& out) : src_(src), runs_(out) { runs_.clear(); }

  void Run() {
    size_t i = 0;
    while (i < src_.size()) {
      if (src_[i] != '<') {
        ++i;
        continue;
      }
      size_t close = src_.find('>', i + 1);
      std::string_view body = close == std::string_view::npos ? std::string_view{} : src_.substr(i + 1, close - i - 1);
      // In "a < b <b>x" the first '<' finds the '>' of the real tag, but the body then contains
      // another '<', so it stays text and the scan goes on to the real one. Apply comes last in
      // the condition because it has side effects.
      if (close == std::string_view::npos || body.find('<') != std::string_view::npos || !Apply(body, i)) {
        ++i;  // not a tag: the '<' stays text
        continue;
      }
      // A tag: the text before it was flushed by Apply; carry on after it.
      i = close + 1;
      pendingStart_ = i;
    }
    // Text after the last tag, or the whole source when there was no tag.
    EmitText(pendingStart_, src_.size());
  }

 private:
  // Applies the tag whose body (between the brackets) starts at src_[at]. False when the body
  // is not a tag this parser knows.
  bool Apply(std::string_view body, size_t at) {
    bool closing = !body.empty() && body.front() == '/';
    if (closing) body.remove_prefix(1);
    size_t eq = body.find('=');
    std::string_view name = body.substr(0, eq);
    std::string_view value = eq == std::string_view::npos ? std::string_view{} : Unquote(body.substr(eq + 1));
    bool hasValue = eq != std::string_view::npos;

    if (closing) {
      if (hasValue) return false;
      if (EqualsNoCase(name, "b")) return Close(at, bold_);
      if (EqualsNoCase(name, "color")) return Close(at, colors_);
      if (EqualsNoCase(name, "size")) return Close(at, sizes_);
      return false;
    }
    if (EqualsNoCase(name, "b") && !hasValue) {
      Flush(at);
      ++bold_;
      return true;
    }
    if (EqualsNoCase(name, "br") && !hasValue) {
      Flush(at);
      Push({RichRun::Kind::Text, "\n", -1, Style()});
      return true;
    }
    if (EqualsNoCase(name, "sprite") && hasValue) {
      std::optional<int> n = ParseInt(value);
      // Values are checked before Flush, here and for colours and sizes: after a false return the
      // tag counts as text, so nothing may have been emitted or changed by then.
      if (!n) return false;
      Flush(at);
      Push({RichRun::Kind::Sprite, {}, *n, Style()});
      return true;
    }
    if (EqualsNoCase(name, "color") && hasValue) {
      std::optional<Color> c = ParseColor(value);
      if (!c) return false;
      Flush(at);
      colors_.push_back(*c);
      return true;
    }
    if (EqualsNoCase(name, "size") && hasValue) {
      bool percent = !value.empty() && value.back() == '%';
      std::optional<float> n = ParseNumber(percent ? value.substr(0, value.size() - 1) : value);
      // Zero is refused because a size of 0 in RichStyle means that no size was set.
      if (!n || !(*n > 0.0f)) return false;
      Flush(at);
      // The sign tells the two units apart: "50%" is stored as -0.5, "24" as 24.
      sizes_.push_back(percent ? -*n / 100.0f : *n);
      return true;
    }
    return false;
  }

  // Bold is a depth, not a flag: in <b><b>x</b>y</b> the y is still bold. A surplus closing tag is
  // swallowed and the depth stays at 0.
  bool Close(size_t at, int& depth) {
    Flush(at);
    if (depth > 0) --depth;
    return true;
  }
  // Closing goes back to the enclosing value: after <color=red><color=blue>x</color> the text is
  // red again. Colours, sizes and bold are tracked apart, so tags of different kinds may overlap
  // without proper nesting.
  template <class T>
  bool Close(size_t at, std::vector<T>& stack) {
    Flush(at);
    if (!stack.empty()) stack.pop_back();
    return true;
  }

  // The innermost open colour and size win; without one, the defaults of RichStyle leave the
  // choice to the label.
  RichStyle Style() const {
    RichStyle s;
    s.bold = bold_ > 0;
    if (!colors_.empty()) {
      s.hasColor = true;
      s.color = colors_.back();
    }
    if (!sizes_.empty()) s.size = sizes_.back();
    return s;
  }

  // Emits the text between the last tag and the tag at `at`.
  void Flush(size_t at) { EmitText(pendingStart_, at); }

  void EmitText(size_t from, size_t to) {
    // Adjacent tags, or a tag at the very start, leave no text between them and add no run.
    if (to <= from) return;
    std::string_view piece = src_.substr(from, to - from);
    RichStyle style = Style();
    if (!runs_.empty()) {
      RichRun& last = runs_.back();
      // One view cannot skip a tag, so the pieces must also touch in the source: "a<b></b>b" gives
      // two runs although their styles are equal.
      if (last.kind == RichRun::Kind::Text && last.style == style && last.text.data() + last.text.size() == piece.data()) {
        last.text = std::string_view(last.text.data(), last.text.size() + piece.size());
        return;
      }
    }
    Push({RichRun::Kind::Text, piece, -1, style});
  }

  void Push(RichRun r) { runs_.push_back(r); }

  std::string_view src_;
  std::vector<RichRun>& runs_;
  size_t pendingStart_ = 0;
  int bold_ = 0;
  std::vector<Color> colors_;
  std::vector<float> sizes_;
};

}  // namespace

std::vector<RichRun> ParseRichText(std::string_view text) {
  std::vector<RichRun> runs;
  Parser(text, runs).Run();
  return runs;
}

void ParseRichText(std::string_view text, std::vector<RichRun>& out) { Parser(text, out).Run(); }

}  // namespace engine
