#include "engine/render/GlyphStrikes.hpp"

#if BLINKBOW_GLYPH_SHAPING
#include <SDL_ttf.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "engine/render/TextFormat.hpp"

namespace engine {
namespace {

/// Next code point of UTF-8 text at `i` (advanced past it); a broken byte reads as itself.
std::uint32_t NextCodePoint(std::string_view s, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(s[k])); };
  std::uint32_t c = byte(i);
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  if (extra == 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
    ++i;
    return c;
  }
  c &= 0x3Fu >> extra;
  for (int k = 1; k <= extra; ++k) c = (c << 6) | (byte(i + static_cast<std::size_t>(k)) & 0x3Fu);
  i += static_cast<std::size_t>(extra) + 1;
  return c;
}

std::atomic<bool> gMadeInSlices{false};

int DerivedOutline(int pixelSize) {
  TextFormat f;
  f.size = static_cast<float>(pixelSize);
  return TextEffectPixels(f);
}

}  // namespace

struct GlyphStrikes::Shaper {
  hb_font_t* font = nullptr;  // owns its FreeType face, made from the family's face bytes
  ~Shaper() {
    if (font) hb_font_destroy(font);
  }
};

struct GlyphStrikes::Family {
  int set = 0;
  bool bold = false;
  bool made[2] = {false, false};          // the range's strikes exist: numbers, text
  std::vector<Strike*> fill[2], outline[2];  // by pixel size within the range: numbers, text
  std::vector<Strike*> others;               // sizes and outlines outside the range
  std::vector<Shaper*> shapers;        // by pixel size
  hb_face_t* face = nullptr;           // the face's tables, read in place, shared by every size
  ~Family() {
    if (face) hb_face_destroy(face);
  }
};

struct GlyphStrikes::Strike {
  Family* family = nullptr;
  int pixelSize = 0, effect = 0;
  bool text = false;  // holds the text characters, not only the numbers'
  int height = 0, lineSkip = 0;
  bool ready = false;   // rasterised
  bool failed = false;  // its font cannot be opened
  bool queued = false;
  std::vector<Glyph> glyphs;  // sorted by glyph id
};

GlyphStrikes::GlyphStrikes(FontLibrary& fonts, std::string_view numbers, std::string_view text)
    : fonts_(fonts), numbers_(numbers), text_(text) {
  for (char c : numbers_) inNumbers_[static_cast<unsigned char>(c) & 0x7F] = true;
  for (char c : text_) inText_[static_cast<unsigned char>(c) & 0x7F] = true;
  buffer_ = hb_buffer_create();
  ready_ = hb_buffer_pre_allocate(static_cast<hb_buffer_t*>(buffer_), 256);
  placed_.reserve(256);
}

GlyphStrikes::~GlyphStrikes() {
  shapers_.clear();
  hb_buffer_destroy(static_cast<hb_buffer_t*>(buffer_));
}

void GlyphStrikes::MakeInSlices(bool on) { gMadeInSlices.store(on, std::memory_order_relaxed); }
bool GlyphStrikes::MadeInSlices() { return gMadeInSlices.load(std::memory_order_relaxed); }

bool GlyphStrikes::AllIn(const std::array<bool, 128>& set, std::string_view line) {
  for (char c : line)
    if (static_cast<unsigned char>(c) >= 128 || !set[static_cast<unsigned char>(c)]) return false;
  return true;
}

GlyphStrikes::Family* GlyphStrikes::FindFamily(int set, bool bold) const {
  for (const auto& f : families_)
    if (f->set == set && f->bold == bold) return f.get();
  return nullptr;
}

GlyphStrikes::Family& GlyphStrikes::FamilyOf(int set, bool bold) {
  if (Family* f = FindFamily(set, bold)) return *f;
  auto family = std::make_unique<Family>();
  family->set = set;
  family->bold = bold;
  for (int kind : {0, 1}) {
    family->fill[kind].assign(kFamilyMaxPixels + 1, nullptr);
    family->outline[kind].assign(kFamilyMaxPixels + 1, nullptr);
  }
  family->shapers.assign(513, nullptr);
  families_.push_back(std::move(family));
  return *families_.back();
}

GlyphStrikes::Strike* GlyphStrikes::FindStrike(int set, bool bold, int px, int effect, bool text) const {
  const Family* f = FindFamily(set, bold);
  if (!f) return nullptr;
  if (px >= kFamilyMinPixels && px <= MaxPixels(text)) {
    Strike* s = (effect == 0 ? f->fill : f->outline)[text][static_cast<std::size_t>(px)];
    if (s && s->effect == effect) return s;
  }
  for (Strike* s : f->others)
    if (s->pixelSize == px && s->effect == effect && s->text == text) return s;
  return nullptr;
}

const GlyphStrikes::Strike* GlyphStrikes::ReadyStrike(int set, bool bold, int px, int effect,
                                                      std::string_view line) const {
  if (AllIn(inNumbers_, line))
    if (const Strike* s = FindStrike(set, bold, px, effect, false); s && s->ready) return s;
  if (AllIn(inText_, line))
    if (const Strike* s = FindStrike(set, bold, px, effect, true); s && s->ready) return s;
  return nullptr;
}

GlyphStrikes::Shaper* GlyphStrikes::ShaperFor(int set, bool bold, int px) {
  Family& family = FamilyOf(set, bold);
  Shaper*& slot = family.shapers[static_cast<std::size_t>(std::clamp(px, 1, 512))];
  if (slot || !ready_) return slot;
  std::span<const std::uint8_t> bytes = fonts_.FaceBytes(set, bold);
  if (bytes.empty()) return nullptr;
  if (!family.face) {
    // One set of tables for all sizes: a font made from a FreeType face copies the tables it
    // shapes with (GSUB, GPOS, ...) into each size's own face, about 40 kB a size.
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(bytes.data()), static_cast<unsigned>(bytes.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    family.face = hb_face_create(blob, 0);
    hb_blob_destroy(blob);
  }
  auto shaper = std::make_unique<Shaper>();
  // As SDL_ttf sizes a scalable font and shapes with it: points at 72 dpi, FreeType's advances
  // with light hinting, the font's scale taken from the sized face as a font made from it takes it.
  shaper->font = hb_font_create(family.face);
  hb_font_set_scale(shaper->font, px * 64, px * 64);
  hb_ft_font_set_funcs(shaper->font);
  hb_ft_font_changed(shaper->font);
  hb_ft_font_set_load_flags(shaper->font, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT);
  slot = shaper.get();
  shapers_.push_back(std::move(shaper));
  return slot;
}

GlyphStrikes::Strike& GlyphStrikes::AddStrike(Family& family, int px, int effect, bool text) {
  auto strike = std::make_unique<Strike>();
  strike->family = &family;
  strike->pixelSize = px;
  strike->effect = effect;
  strike->text = text;
  Strike* s = strike.get();
  strikes_.push_back(std::move(strike));
  bool inRange = px >= kFamilyMinPixels && px <= MaxPixels(text);
  Strike*& fill = family.fill[text][static_cast<std::size_t>(inRange ? px : 0)];
  Strike*& outline = family.outline[text][static_cast<std::size_t>(inRange ? px : 0)];
  if (inRange && effect == 0 && !fill)
    fill = s;
  else if (inRange && effect == DerivedOutline(px) && !outline)
    outline = s;
  else
    family.others.push_back(s);
  return *s;
}

void GlyphStrikes::Enqueue(Strike& strike, int nearPixels) {
  if (strike.queued || strike.failed || strike.ready) return;
  strike.queued = true;
  // Nearest sizes to the one asked for first; a stable order among equals.
  auto distance = [nearPixels](const Strike* s) { return std::abs(s->pixelSize - nearPixels); };
  auto at = std::upper_bound(queue_.begin(), queue_.end(), &strike,
                             [&](const Strike* a, const Strike* b) { return distance(a) < distance(b); });
  queue_.insert(at, &strike);
}

void GlyphStrikes::Request(int set, bool bold, int px, int effect, std::string_view line) {
  if (!ready_ || line.empty()) return;
  px = std::clamp(px, 1, 512);
  const bool numbers = AllIn(inNumbers_, line);
  // Other scripts stay whole lines from SDL_ttf.
  if (!numbers && !AllIn(inText_, line)) return;
  const bool text = !numbers;
  if (Strike* known = FindStrike(set, bold, px, effect, text); known && FindFamily(set, bold)->made[text]) {
    // Still being made in slices: what is on screen goes first.
    if (known->queued)
      if (auto at = std::find(queue_.begin(), queue_.end(), known); at != queue_.end())
        std::rotate(queue_.begin(), at, at + 1);
    return;
  }
  if (!FindFamily(set, bold) && fonts_.FaceBytes(set, bold).empty()) return;
  Family& family = FamilyOf(set, bold);
  if (!family.made[text]) {
    family.made[text] = true;
    const bool sliced = MadeInSlices();
    std::size_t queuedBefore = queue_.size();
    for (int size = kFamilyMinPixels; size <= MaxPixels(text); ++size) {
      Enqueue(AddStrike(family, size, 0, text), px);
      Enqueue(AddStrike(family, size, DerivedOutline(size), text), px);
    }
    // Without slices, every size at once, the first time the font draws such a line (a scene's
    // first frames): a label whose size animates, follows the camera or first shows in play
    // never meets a size that is not ready. Strikes queued before stay in their slices.
    if (!sliced && queue_.size() > queuedBefore) {
      std::vector<Strike*> now;
      for (Strike* q : queue_)
        if (q->family == &family && q->text == text && q->pixelSize <= MaxPixels(text)) now.push_back(q);
      for (Strike* q : now) {
        RasteriseStrike(*q);
        q->queued = false;
      }
      std::erase_if(queue_, [](const Strike* q) { return !q->queued; });
    }
  }
  // Outside the range: numbers get a strike of their own, made over the next frames; words (a
  // title, a large heading: drawn at one size) stay whole lines, which costs less than a strike.
  if (!text && !FindStrike(set, bold, px, effect, text)) Enqueue(AddStrike(family, px, effect, text), px);
}

void GlyphStrikes::RasteriseStrike(Strike& s) {
  // A font of its own, closed when the strike is cut: the drawing cache would keep every size's
  // glyph cache open (a quarter of a megabyte a font) for sizes that are only drawn from strikes.
  std::unique_ptr<TTF_Font, void (*)(TTF_Font*)> owned(
      fonts_.OpenUncached(s.family->set, s.family->bold, s.pixelSize, s.effect), TTF_CloseFont);
  TTF_Font* font = owned.get();
  Shaper* shaper = ShaperFor(s.family->set, s.family->bold, s.pixelSize);
  if (!font || !shaper) {
    s.failed = true;
    return;
  }
  s.height = TTF_FontHeight(font);
  s.lineSkip = TTF_FontLineSkip(font);
  // All the strike's characters in one line, far enough apart that no two inks (outline
  // included) touch, rasterised by SDL_ttf in one call and cut into glyphs: a glyph's pixels do
  // not depend on where its pen falls, only its place does.
  int gap = 1 + (2 * s.effect + 2) / std::max(1, s.pixelSize / 4);
  std::string line;
  for (char c : s.text ? text_ : numbers_) {
    line += c;
    line.append(static_cast<std::size_t>(gap), ' ');
  }
  auto* buffer = static_cast<hb_buffer_t*>(buffer_);
  Shape(*shaper, line);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
  struct Cut {
    std::uint32_t index;
    int x, minX, maxX;
    bool ink;
    int rows = 0;
  };
  std::vector<Cut> cuts;
  int pen = 0, lineMin = 0;
  for (unsigned i = 0; i < count; ++i) {
    std::size_t at = info[i].cluster;
    std::uint32_t c = NextCodePoint(line, at);
    Cut cut{info[i].codepoint, (pen + pos[i].x_offset) >> 6, 0, 0, c != ' '};
    int minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, c, &cut.minX, &cut.maxX, &minY, &maxY, &advance) != 0) cut.minX = cut.maxX = 0;
    // A line is as tall as its tallest glyph makes it (a descender can reach below the font's
    // height); SDL_ttf's measure of the glyph alone says how tall that is.
    cut.rows = s.height;
    if (std::size_t end = at; end > info[i].cluster) {
      std::string one(line.substr(info[i].cluster, end - info[i].cluster));
      int w = 0, h = 0;
      if (TTF_SizeUTF8(font, one.c_str(), &w, &h) == 0) cut.rows = h;
    }
    lineMin = std::min(lineMin, cut.x + cut.minX);
    cuts.push_back(cut);
    pen += pos[i].x_advance;
  }
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
  SDL_Surface* argb = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  if (rendered) SDL_FreeSurface(rendered);
  if (!argb) {
    s.failed = true;
    return;
  }
  s.glyphs.clear();
  SDL_LockSurface(argb);
  for (std::size_t i = 0; i < cuts.size(); ++i) {
    const Cut& cut = cuts[i];
    Glyph g;
    g.index = cut.index;
    g.minX = cut.minX;
    g.maxX = cut.maxX;
    g.height = argb->h;
    g.rows = cut.rows;
    if (cut.ink) {
      // From halfway to the previous ink to halfway to the next: every pixel of this glyph.
      auto inkLeft = [&](std::size_t k) { return cuts[k].x + cuts[k].minX - lineMin; };
      auto inkRight = [&](std::size_t k) { return cuts[k].x + cuts[k].maxX - lineMin; };
      int lo = 0, hi = argb->w;
      for (std::size_t k = i; k-- > 0;)
        if (cuts[k].ink) {
          lo = (inkRight(k) + inkLeft(i)) / 2;
          break;
        }
      for (std::size_t k = i + 1; k < cuts.size(); ++k)
        if (cuts[k].ink) {
          hi = (inkRight(i) + inkLeft(k) + 1) / 2;
          break;
        }
      lo = std::clamp(lo, 0, argb->w);
      hi = std::clamp(hi, lo, argb->w);
      g.offset = lo - (cut.x - lineMin);
      g.width = hi - lo;
      // Only the rows from the first to the last with ink are kept: OR-ing empty rows changes
      // nothing, and a line-high copy of every glyph would be most of the strikes' memory.
      auto rowAt = [&](int y) {
        return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                      static_cast<std::size_t>(y) * static_cast<std::size_t>(argb->pitch));
      };
      auto inked = [&](int y) {
        const std::uint32_t* row = rowAt(y);
        for (int x = 0; x < g.width; ++x)
          if (row[lo + x] >> 24) return true;
        return false;
      };
      int first = 0, last = argb->h;
      while (first < last && !inked(first)) ++first;
      while (last > first && !inked(last - 1)) --last;
      // And the columns: the cut reaches halfway to the neighbours, across the gap between them.
      auto inkedColumn = [&](int x) {
        for (int y = first; y < last; ++y)
          if (rowAt(y)[lo + x] >> 24) return true;
        return false;
      };
      int left = 0, right = g.width;
      while (left < right && !inkedColumn(left)) ++left;
      while (right > left && !inkedColumn(right - 1)) --right;
      lo += left;
      g.offset += left;
      g.width = right - left;
      g.top = first;
      g.height = g.width > 0 ? last - first : 0;
      g.alpha.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height));
      for (int y = 0; y < g.height; ++y) {
        const std::uint32_t* row = rowAt(first + y);
        for (int x = 0; x < g.width; ++x)
          g.alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(g.width) + static_cast<std::size_t>(x)] =
              static_cast<std::uint8_t>(row[lo + x] >> 24);
      }
    }
    auto place = std::lower_bound(s.glyphs.begin(), s.glyphs.end(), g.index,
                                  [](const Glyph& a, std::uint32_t id) { return a.index < id; });
    if (place == s.glyphs.end() || place->index != g.index) s.glyphs.insert(place, std::move(g));
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  s.ready = true;
}

void GlyphStrikes::Shape(const Shaper& shaper, std::string_view line) {
  // The buffer settings SDL_ttf shapes with: left to right, script unknown, the rest guessed.
  auto* buffer = static_cast<hb_buffer_t*>(buffer_);
  hb_buffer_clear_contents(buffer);
  hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
  hb_buffer_set_script(buffer, HB_SCRIPT_UNKNOWN);
  hb_buffer_add_utf8(buffer, line.data(), static_cast<int>(line.size()), 0, static_cast<int>(line.size()));
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(shaper.font, buffer, nullptr, 0);
}

void GlyphStrikes::Work(double budgetSeconds) {
  auto start = std::chrono::steady_clock::now();
  auto spent = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  // A strike cannot be cut short: the next starts only if it should end within the budget, going
  // by the last one's cost (the queue holds neighbouring sizes together).
  bool first = true;
  double last = 0.0;
  while (!queue_.empty() && (first || spent() + last < budgetSeconds)) {
    first = false;
    Strike& s = *queue_.front();
    const double before = spent();
    if (!s.failed) RasteriseStrike(s);
    last = spent() - before;
    if (s.failed || s.ready) {
      s.queued = false;
      queue_.erase(queue_.begin());
    }
  }
}

bool GlyphStrikes::Metrics(int set, bool bold, int px, int& height, int& lineSkip) const {
  px = std::clamp(px, 1, 512);
  const Strike* s = FindStrike(set, bold, px, 0, false);
  if (!s || !s->ready) s = FindStrike(set, bold, px, 0, true);
  if (!s || !s->ready) return false;
  height = s->height;
  lineSkip = s->lineSkip;
  return true;
}

bool GlyphStrikes::Layout(int set, bool bold, int px, int effect, std::string_view line, int& width, int& height) {
  placed_.clear();
  px = std::clamp(px, 1, 512);
  if (line.empty() || line.size() > 1024) return false;
  const Strike* s = ReadyStrike(set, bold, px, effect, line);
  if (!s || s->glyphs.empty()) return false;
  const Shaper* shaper = s->family->shapers[static_cast<std::size_t>(px)];
  if (!shaper) return false;
  auto* buffer = static_cast<hb_buffer_t*>(buffer_);
  Shape(*shaper, line);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
  if (count == 0 || count > placed_.capacity()) return false;
  // SDL_ttf's layout: pen in 26.6, each glyph at the floor of its pen; the line spans from the
  // leftmost ink (or 0) to the rightmost ink or the pen's end plus the outline on both sides.
  int pen = 0, minX = 0, maxX = 0, rows = 0;
  for (unsigned i = 0; i < count; ++i) {
    std::uint32_t id = info[i].codepoint;
    auto at = std::lower_bound(s->glyphs.begin(), s->glyphs.end(), id,
                               [](const Glyph& a, std::uint32_t v) { return a.index < v; });
    if (at == s->glyphs.end() || at->index != id) {
      placed_.clear();
      return false;
    }
    int x = (pen + pos[i].x_offset) >> 6;
    minX = std::min(minX, x + at->minX);
    rows = std::max(rows, at->rows);
    maxX = std::max(maxX, x + at->maxX);
    placed_.push_back({&*at, x + at->offset});
    pen += pos[i].x_advance;
  }
  maxX = std::max(maxX, (pen >> 6) + 2 * effect);
  for (Placed& p : placed_) p.x -= minX;
  width = maxX - minX;
  height = rows;
  return width > 0 && height > 0;
}

void GlyphStrikes::Compose(std::uint32_t* pixels, int pitch, int width, int height) const {
  for (const Placed& p : placed_) {
    const Glyph& g = *p.glyph;
    int rows = std::min(g.height, height - g.top);
    int from = std::max(0, -p.x), to = std::min(g.width, width - p.x);
    for (int y = 0; y < rows; ++y) {
      const std::uint8_t* src = g.alpha.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(g.width);
      std::uint32_t* dst = pixels + static_cast<std::ptrdiff_t>(g.top + y) * pitch + p.x;
      for (int x = from; x < to; ++x) dst[x] |= static_cast<std::uint32_t>(src[x]) << 24;
    }
  }
}

}  // namespace engine

#else  // no HarfBuzz to shape with: nothing is ever ready, every line goes through SDL_ttf

namespace engine {
struct GlyphStrikes::Shaper {};
struct GlyphStrikes::Family {};
struct GlyphStrikes::Strike {};
GlyphStrikes::GlyphStrikes(FontLibrary& fonts, std::string_view, std::string_view) : fonts_(fonts) {}
GlyphStrikes::~GlyphStrikes() = default;
void GlyphStrikes::Request(int, bool, int, int, std::string_view) {}
void GlyphStrikes::Work(double) {}
void GlyphStrikes::MakeInSlices(bool) {}
bool GlyphStrikes::MadeInSlices() { return false; }
bool GlyphStrikes::Layout(int, bool, int, int, std::string_view, int&, int&) { return false; }
bool GlyphStrikes::Metrics(int, bool, int, int&, int&) const { return false; }
void GlyphStrikes::Compose(std::uint32_t*, int, int, int) const {}
}  // namespace engine

#endif
