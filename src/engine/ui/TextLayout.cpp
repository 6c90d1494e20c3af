/*
 * Breaks styled runs into lines of segments measured in pixels, then draws them aligned in a rect.
 * Builder cuts text into pieces and gathers them in one line buffer; ending a line merges
 * neighbouring pieces of equal format into segments, and the block's size is summed last.
 * DrawTextLayout only reads the finished layout. Text runs are views, so the characters behind the
 * rich runs must outlive the layout.
 */
#include "engine/ui/TextLayout.hpp"

#include <algorithm>
#include <cctype>

#include "engine/render/RenderBackend.hpp"

namespace engine {
namespace {

// Alignment is not compared because FormatFor gives each piece the same one.
bool SameFormat(const TextFormat& a, const TextFormat& b) {
  return a.fontSet == b.fontSet && a.bold == b.bold && a.size == b.size && a.color == b.color &&
         a.style == b.style && a.effectColor == b.effectColor && a.effectSize == b.effectSize;
}

// The unit that line breaking moves whole: a word, a run of spaces or an icon, or the full text up
// to a newline when wrapping is off.
struct Piece {
  TextFormat format;
  TextRun run;
  float width = 0.0f;
  bool space = false;
};

// Good for one Build: lineCount_ starts at 0 and counts the lines of `out` refilled so far, and
// whatever lies beyond it is left over from the previous layout.
class Builder {
 public:
  Builder(RenderBackend& backend, const TextLayoutSettings& s, TextLayout& out, std::vector<Piece>& pieces)
      : backend_(backend), s_(s), out_(out), line_(pieces) {
    line_.clear();
    out_.size = {};
  }

  void Build(std::span<const RichRun> runs) {
    for (const RichRun& r : runs) {
      TextFormat f = FormatFor(r.style);
      if (r.kind == RichRun::Kind::Sprite) {
        AddIcon(r.sprite, f);
        continue;
      }
      std::string_view t = r.text;
      while (true) {
        size_t nl = t.find('\n');
        // Without a newline, substr takes the rest. "a\n\nb" gives three lines, the middle one
        // empty.
        AddText(t.substr(0, nl), f);
        if (nl == std::string_view::npos) break;
        EndLine(false);
        t.remove_prefix(nl + 1);
      }
    }
    // Runs even with nothing pending, so empty input still yields one line with the height of
    // untagged text.
    EndLine(false);
    while (out_.lines.size() > lineCount_) {
      out_.spare.push_back(std::move(out_.lines.back()));
      out_.lines.pop_back();
    }
    for (const TextLine& l : out_.lines) {
      out_.size.x = std::max(out_.size.x, l.width);
      out_.size.y += l.height;
    }
  }

 private:
  TextFormat FormatFor(const RichStyle& st) const {
    TextFormat f = s_.format;
    f.bold = f.bold || st.bold;
    // A positive size is in canvas units, a negative one is a factor on the base size, 0 keeps the
    // base. With a base of 20 pixels, -1.5 gives 30.
    if (st.size > 0.0f) f.size = st.size * s_.unitPixels;
    else if (st.size < 0.0f) f.size = s_.format.size * -st.size;
    if (st.hasColor) f.color = s_.tagColor ? s_.tagColor(st.color) : st.color;
    // DrawTextLayout works out each segment's lower-left point itself, so the backend must not
    // align again.
    f.hAlign = HAlign::Left;
    f.vAlign = VAlign::Bottom;
    return f;
  }

  void AddIcon(int index, const TextFormat& f) {
    if (!s_.sheet || index < 0 || index >= static_cast<int>(s_.sheet->size())) return;
    const Sprite* sp = (*s_.sheet)[static_cast<size_t>(index)].Resolve();
    if (!sp) return;
    TextureId tex = s_.grayIcons && sp->grayTexture ? sp->grayTexture : sp->texture;
    float h = backend_.LineHeight(f);
    Vector2 px = sp->PixelSize(backend_);
    // As tall as the text line with the sprite's proportions kept: 64x32 pixels at line height 20
    // is 40 wide. An unknown pixel size gives a square.
    float w = px.x > 0.0f && px.y > 0.0f ? h * px.x / px.y : h;
    Add({f, TextRun::Icon(tex, sp->uv, s_.iconTint), w, false});
  }

  void AddText(std::string_view t, const TextFormat& f) {
    if (t.empty()) return;
    if (!(s_.maxWidth > 0.0f)) {
      Add({f, TextRun::Text(t), Measure(t, f), false});
      return;
    }
    // Words and runs of spaces, so lines can break between them.
    size_t i = 0;
    // "ab  cd" becomes "ab", two spaces, "cd". Only ' ' separates; a tab stays inside its word.
    while (i < t.size()) {
      bool space = t[i] == ' ';
      size_t j = i;
      while (j < t.size() && (t[j] == ' ') == space) ++j;
      std::string_view token = t.substr(i, j - i);
      Add({f, TextRun::Text(token), Measure(token, f), space});
      i = j;
    }
  }

  float Measure(std::string_view t, const TextFormat& f) {
    TextRun run = TextRun::Text(t);
    return backend_.MeasureRuns(std::span<const TextRun>(&run, 1), f).x;
  }

  // With maxWidth 100, a 40 wide word after 70 of content makes 110 and starts a new line. A word
  // too wide for any line is placed alone on an empty one, and spaces never cause a break.
  void Add(Piece p) {
    bool wraps = s_.maxWidth > 0.0f;
    if (wraps && p.space && line_.empty()) return;  // no leading spaces on a wrapped line
    if (wraps && !p.space && !line_.empty() && lineWidth_ + p.width > s_.maxWidth) {
      EndLine(true);
    }
    lineWidth_ += p.width;
    line_.push_back(p);
  }

  void EndLine(bool wrapped) {
    // Only a wrap drops trailing spaces; those before a newline or the end of the text count
    // towards the width. lineWidth_ needs no correction, as it is reset below.
    if (wrapped)
      while (!line_.empty() && line_.back().space) line_.pop_back();
    // A line and its segments from the last layout are refilled in place: a label whose text
    // changes keeps its storage.
    TextLine& line = lineCount_ < out_.lines.size() ? out_.lines[lineCount_] : NewLine();
    ++lineCount_;
    line.width = line.height = 0.0f;
    std::size_t segments = 0;
    for (const Piece& p : line_) {
      line.height = std::max(line.height, backend_.LineHeight(p.format));
      bool icon = static_cast<bool>(p.run.icon);
      if (segments > 0 && SameFormat(line.segments[segments - 1].format, p.format)) {
        TextSegment& seg = line.segments[segments - 1];
        TextRun& last = seg.runs.back();
        // Pieces that touch in memory came from the same text, so the view is stretched over both:
        // "ab", " ", "cd" end up as the single run "ab cd".
        if (!icon && !last.icon && last.text.data() + last.text.size() == p.run.text.data())
          last.text = std::string_view(last.text.data(), last.text.size() + p.run.text.size());
        else
          seg.runs.push_back(p.run);
        seg.hasIcons = seg.hasIcons || icon;
        continue;
      }
      TextSegment& seg = segments < line.segments.size() ? line.segments[segments] : NewSegment(line);
      ++segments;
      seg.format = p.format;
      seg.runs.clear();
      seg.runs.push_back(p.run);
      seg.width = 0.0f;
      seg.hasIcons = icon;
    }
    // Drops segments a reused line still holds from its previous layout.
    line.segments.resize(segments);
    for (TextSegment& seg : line.segments) {
      // Measured over the merged runs rather than summed from the pieces, whose widths only decide
      // where to break.
      seg.width = backend_.MeasureRuns(seg.runs, seg.format).x;
      line.width += seg.width;
    }
    if (line.segments.empty()) line.height = backend_.LineHeight(s_.format);
    line_.clear();
    lineWidth_ = 0.0f;
  }

  TextLine& NewLine() {
    if (!out_.spare.empty()) {
      out_.lines.push_back(std::move(out_.spare.back()));
      out_.spare.pop_back();
      return out_.lines.back();
    }
    TextLine& line = out_.lines.emplace_back();
    line.segments.reserve(2);
    return line;
  }
  static TextSegment& NewSegment(TextLine& line) {
    TextSegment& seg = line.segments.emplace_back();
    seg.runs.reserve(4);
    return seg;
  }

  RenderBackend& backend_;
  const TextLayoutSettings& s_;
  TextLayout& out_;
  std::vector<Piece>& line_;
  std::size_t lineCount_ = 0;
  float lineWidth_ = 0.0f;
};

}  // namespace

// Builder empties the shared buffer before use but keeps its capacity, so calls must not overlap
// on different threads either.
void LayoutText(RenderBackend& backend, std::span<const RichRun> runs, const TextLayoutSettings& settings,
                TextLayout& out) {
  static std::vector<Piece> pieces = [] {  // the line being filled; layouts do not nest
    std::vector<Piece> room;
    room.reserve(256);
    return room;
  }();

  Builder(backend, settings, out, pieces).Build(runs);
}

TextLayout LayoutText(RenderBackend& backend, std::span<const RichRun> runs, const TextLayoutSettings& settings) {
  TextLayout out;
  LayoutText(backend, runs, settings, out);
  return out;
}

void DrawTextLayout(RenderBackend& backend, const TextLayout& layout, const RectF& rect, TextAnchor alignment) {
  if (!backend.Draws()) return;
  Vector2 a = AnchorFraction(alignment);
  // y grows upwards and `top` is the block's upper edge. In a rect 100 high at y 0, a block 40
  // high with a.y 0.5 gets 50 + 20 = 70 and covers 30 to 70.
  float top = rect.y + rect.height * a.y + layout.size.y * (1.0f - a.y);
  bool multiSegment = false;
  for (const TextLine& l : layout.lines) multiSegment = multiSegment || l.segments.size() > 1;

  // Within one DrawRuns call the outline or shadow goes behind every fill; across segments it
  // cannot, so a second pass lays the fills of a mixed line over its neighbours' outlines.
  for (int pass = 0; pass < 2; ++pass) {
    float y = top;
    for (const TextLine& l : layout.lines) {
      y -= l.height;
      float x = rect.x + (rect.width - l.width) * a.x;
      for (const TextSegment& seg : l.segments) {
        if (pass == 0) {
          backend.DrawRuns(seg.runs, Vector2{x, y}, seg.format);
        } else if (seg.format.style != TextStyle::Plain && seg.format.color.a >= 0.99f) {
          // Only nearly opaque fills come here; a translucent one laid down twice would look
          // denser.
          TextFormat plain = seg.format;
          plain.style = TextStyle::Plain;
          float rx = x;
          for (const TextRun& run : seg.runs) {
            float w = backend.MeasureRuns(std::span<const TextRun>(&run, 1), plain).x;
            // Icons are not repeated, but their width still moves the runs after them.
            if (!run.icon) backend.DrawRuns(std::span<const TextRun>(&run, 1), Vector2{rx, y}, plain);
            rx += w;
          }
        }
        x += seg.width;
      }
    }
    if (!multiSegment) break;
  }
}

}  // namespace engine
