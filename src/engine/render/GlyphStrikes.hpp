#pragma once
// Glyphs of a font at one pixel size (a strike), rasterised once by SDL_ttf, from which text
// lines are composed without SDL_ttf: a line is shaped by HarfBuzz exactly as SDL_ttf shapes it
// (same face, size, load flags and script) and its glyphs are OR-ed into place as SDL_ttf's
// blended renderer does, so a composed line has SDL_ttf's pixels and width. Shaping reuses one
// buffer and composing writes into the caller's pixels: a warm strike allocates nothing.
//
// A strike is asked for (Request) the first time a line of numbers needs it (lines made of
// kBaseCharacters: scores, counters, health, multipliers; words stay whole lines from SDL_ttf).
// The first request of a font rasterises its whole family at once (every size of a range, fill
// and outline; about 0.15 s), so that a label whose size animates or follows the camera finds
// its sizes ready. Strikes outside the range are rasterised a little each frame (Work, within a
// time budget). Until a strike is ready, Layout fails and the caller draws through SDL_ttf.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/FontLibrary.hpp"

namespace engine {

class GlyphStrikes {
 public:
  static constexpr int kFamilyMinPixels = 8;
  static constexpr int kFamilyMaxPixels = 72;
  /// The characters of a family.
  static constexpr std::string_view kBaseCharacters = "0123456789+-x.,:%/!? ";

  struct Glyph {
    std::uint32_t index = 0;  ///< glyph id in the face
    int minX = 0, maxX = 0;   ///< ink box, pixels from the pen (SDL_ttf's glyph metrics)
    int offset = 0;           ///< first column of `alpha`, pixels from the pen
    int width = 0, height = 0;
    int rows = 0;  ///< height of a line holding this glyph alone
    std::vector<std::uint8_t> alpha;  ///< width * height, as SDL_ttf rasterises the glyph in a line
  };

  /// One line laid out: where each glyph's surface lands (pixels from the line's left edge).
  struct Placed {
    const Glyph* glyph = nullptr;
    int x = 0;
  };

  /// `characters`: ASCII, what families hold (the default, or more where a tool wants words).
  explicit GlyphStrikes(FontLibrary& fonts, std::string_view characters = kBaseCharacters);
  ~GlyphStrikes();
  GlyphStrikes(const GlyphStrikes&) = delete;
  GlyphStrikes& operator=(const GlyphStrikes&) = delete;

  /// Notes that `line` is wanted in this font (effect: outline thickness, 0 for the fill). The
  /// first request of a font makes its family; a strike outside it is queued. Cheap and
  /// allocation-free once the strike is known; ignored for a line of other characters.
  void Request(int set, bool bold, int pixelSize, int effect, std::string_view line);
  /// Rasterises queued strikes until `budgetSeconds` have passed (at least one).
  void Work(double budgetSeconds);
  /// Everything queued, at once (tests, tools).
  void Finish() { while (Pending()) Work(1.0); }
  bool Pending() const { return !queue_.empty(); }

  /// Shapes `line` in a strike that holds all its glyphs: width and height as TTF_SizeUTF8
  /// gives them, placements in Placements(); false (nothing laid out) when the strike or one of
  /// the line's glyphs is not ready.
  bool Layout(int set, bool bold, int pixelSize, int effect, std::string_view line, int& width, int& height);
  /// Line height and line skip of a fill strike that is ready; false otherwise.
  bool Metrics(int set, bool bold, int pixelSize, int& height, int& lineSkip) const;
  /// The last Layout's glyphs, OR-ed as white ARGB8888 into `pixels` (`pitch` in pixels), which
  /// must be cleared to 0x00FFFFFF and hold the laid-out width and height.
  void Compose(std::uint32_t* pixels, int pitch, int width, int height) const;
  const std::vector<Placed>& Placements() const { return placed_; }

  int StrikeCount() const { return static_cast<int>(strikes_.size()); }

 private:
  struct Shaper;
  struct Strike;
  struct Family;
  Strike* FindStrike(int set, bool bold, int pixelSize, int effect) const;
  Strike& AddStrike(Family& family, int pixelSize, int effect);
  Family& FamilyOf(int set, bool bold);
  Shaper* ShaperFor(int set, bool bold, int pixelSize);
  void Enqueue(Strike& strike, int nearPixels);
  void RasteriseStrike(Strike& strike);
  void Shape(const Shaper& shaper, std::string_view line);

  FontLibrary& fonts_;
  std::string characters_;
  void* library_ = nullptr;  // FT_Library
  std::vector<std::unique_ptr<Family>> families_;
  std::vector<std::unique_ptr<Strike>> strikes_;
  std::vector<std::unique_ptr<Shaper>> shapers_;
  std::vector<Strike*> queue_;  // strikes with characters left to rasterise, next first
  void* buffer_ = nullptr;      // hb_buffer_t, reused by every Layout
  std::vector<Placed> placed_;
};

}  // namespace engine
