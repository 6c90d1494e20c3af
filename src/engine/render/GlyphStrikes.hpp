#pragma once
// Glyphs of a font at one pixel size (a strike), rasterised once by SDL_ttf, from which text
// lines are composed without SDL_ttf: a line is shaped by HarfBuzz exactly as SDL_ttf shapes it
// (same face, size, load flags and script) and its glyphs are OR-ed into place as SDL_ttf's
// blended renderer does, so a composed line has SDL_ttf's pixels and width. Shaping reuses one
// buffer and composing writes into the caller's pixels: a warm strike allocates nothing.
//
// Two kinds of strike: number strikes hold kNumberCharacters (scores, counters, health,
// multipliers: the texts that change while playing, often at animated sizes), text strikes hold
// printable ASCII. The first line of a kind drawn in a font makes that kind's strikes for every
// size of its range, fill and outline, so that a label punched, following the camera or first
// shown in play finds its size ready: at once (0.1-0.2 s a kind: a scene's first frames), or,
// once the game has asked for it (MakeInSlices, from the splash, which gives them the time),
// over the next frames in slices of a frame's time (Work), the sizes on screen first. Number
// strikes outside the range (other outlines, larger sizes) are made in slices too; words outside
// it (titles) and lines of other characters are drawn through SDL_ttf, as is any line until its
// strike is ready (same pixels either way).
#include <array>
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
  static constexpr int kFamilyMaxPixels = 72;      ///< numbers
  static constexpr int kFamilyMaxTextPixels = 48;  ///< words (larger titles stay whole lines)
  static constexpr int MaxPixels(bool text) { return text ? kFamilyMaxTextPixels : kFamilyMaxPixels; }
  static constexpr std::string_view kNumberCharacters = "0123456789+-x.,:%/!? ";
  static constexpr std::string_view kTextCharacters =
      " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";

  struct Glyph {
    std::uint32_t index = 0;  ///< glyph id in the face
    int minX = 0, maxX = 0;   ///< ink box, pixels from the pen (SDL_ttf's glyph metrics)
    int offset = 0;           ///< first column of `alpha`, pixels from the pen
    int top = 0;              ///< first row of `alpha`, pixels from the line's top
    int width = 0, height = 0;  ///< of `alpha`: the rows and columns from the first to the last with ink
    int rows = 0;  ///< height of a line holding this glyph alone
    std::vector<std::uint8_t> alpha;  ///< width * height, as SDL_ttf rasterises the glyph in a line
  };

  /// One line laid out: where each glyph's surface lands (pixels from the line's left edge).
  struct Placed {
    const Glyph* glyph = nullptr;
    int x = 0;
  };

  /// The two character sets (ASCII); a tool may choose its own.
  explicit GlyphStrikes(FontLibrary& fonts, std::string_view numbers = kNumberCharacters,
                        std::string_view text = kTextCharacters);
  ~GlyphStrikes();
  GlyphStrikes(const GlyphStrikes&) = delete;
  GlyphStrikes& operator=(const GlyphStrikes&) = delete;

  /// From now on, in every instance, a kind first asked for is made in slices rather than at
  /// once (process-wide, as the game boots: strikes are per backend).
  static void MakeInSlices(bool on);
  static bool MadeInSlices();

  /// Notes that `line` is wanted in this font (effect: outline thickness, 0 for the fill): the
  /// first number makes the font's number strikes (see MakeInSlices), a missing strike is queued
  /// (one on screen goes to the front). Cheap and allocation-free once the strike is known;
  /// ignored for a line of other characters.
  void Request(int set, bool bold, int pixelSize, int effect, std::string_view line);
  /// Rasterises queued strikes while the next should end within `budgetSeconds` (at least one).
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
  static bool AllIn(const std::array<bool, 128>& set, std::string_view line);
  Family* FindFamily(int set, bool bold) const;
  Strike* FindStrike(int set, bool bold, int pixelSize, int effect, bool text) const;
  /// The strike a line is composed from: numbers' if they hold it, else text's.
  const Strike* ReadyStrike(int set, bool bold, int pixelSize, int effect, std::string_view line) const;
  Strike& AddStrike(Family& family, int pixelSize, int effect, bool text);
  Family& FamilyOf(int set, bool bold);
  Shaper* ShaperFor(int set, bool bold, int pixelSize);
  void Enqueue(Strike& strike, int nearPixels);
  void RasteriseStrike(Strike& strike);
  void Shape(const Shaper& shaper, std::string_view line);

  FontLibrary& fonts_;
  std::string numbers_, text_;
  std::array<bool, 128> inNumbers_{}, inText_{};
  bool ready_ = false;  // HarfBuzz could make the shaping buffer
  std::vector<std::unique_ptr<Family>> families_;
  std::vector<std::unique_ptr<Strike>> strikes_;
  std::vector<std::unique_ptr<Shaper>> shapers_;
  std::vector<Strike*> queue_;  // strikes with characters left to rasterise, next first
  void* buffer_ = nullptr;      // hb_buffer_t, reused by every Layout
  std::vector<Placed> placed_;
};

}  // namespace engine
