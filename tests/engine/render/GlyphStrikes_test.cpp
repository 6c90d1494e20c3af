// Lines composed from cached glyphs against SDL_ttf's own measure and rasterising of the same
// lines: same width, same height, same pixels.
#include "engine/render/GlyphStrikes.hpp"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/TextFormat.hpp"

namespace engine {
namespace {

// The outline width in pixels that a default text format gets at size px. The tests pass it as the
// effect, next to 0 for the plain fill.
int DerivedOutline(int px) {
  TextFormat f;
  f.size = static_cast<float>(px);
  return TextEffectPixels(f);
}

// Rasterises the line with SDL_ttf and returns one alpha byte per pixel, row by row without
// padding. If rendering or conversion fails, the result is empty and w and h are 0. Converting to
// ARGB8888 puts alpha in the top 8 bits, hence the shift by 24.
std::vector<std::uint8_t> TtfAlpha(TTF_Font* font, const std::string& line, int& w, int& h) {
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
  SDL_Surface* a = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  // The conversion made its own copy, so the source can go now; SDL_FreeSurface accepts null,
  // which covers a failed render.
  SDL_FreeSurface(s);
  std::vector<std::uint8_t> out;
  w = h = 0;
  if (!a) return out;
  w = a->w, h = a->h;
  // Rows are stepped by pitch, which counts bytes, because a surface row can be longer than w
  // pixels.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      out.push_back(static_cast<std::uint8_t>(
          reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(a->pixels) + y * a->pitch)[x] >> 24));
  SDL_FreeSurface(a);
  return out;
}

TEST(GlyphStrikes, ComposedLinesMatchSdlTtfInWidthAndPixels) {
  FontLibrary fonts;
  GlyphStrikes strikes(fonts);
  // Kerned pairs, a leading space, a glyph reaching left of its pen (j), digits as the game shows them.
  const std::vector<std::string> lines = {"x1.1", "1000000", "+2", "-47", "AVAWAY To", "j", " 1 ", "Wave 3/5", "fiffl",
                                          "99%", "Level 12!"};
  struct Font {
    int set;
    bool bold;
  };
  int compared = 0;
  for (Font font : {Font{FontLibrary::kDefaultSet, true}, Font{FontLibrary::kDefaultSet, false},
                    Font{FontLibrary::kLiberationSans, false}}) {
    for (int px : {8, 12, 19, 26, 41, 68, 72})
      for (int effect : {0, DerivedOutline(px)}) {
        // Requests come before any Layout, because Layout returns false for a strike that has not
        // been made. Finish completes whatever is still pending.
        for (const std::string& line : lines) strikes.Request(font.set, font.bold, px, effect, line);
        strikes.Finish();
        TTF_Font* ttf = fonts.Font(font.set, font.bold, px, effect);
        ASSERT_NE(ttf, nullptr);
        for (const std::string& line : lines) {
          // A line is a number when all its characters are in kNumberCharacters. Numbers are
          // compared at each size in the list, other lines up to kFamilyMaxTextPixels.
          bool number = line.find_first_not_of(GlyphStrikes::kNumberCharacters) == std::string::npos;
          if (!number && px > GlyphStrikes::kFamilyMaxTextPixels) continue;  // titles stay whole lines
          SCOPED_TRACE(line + " at " + std::to_string(px) + " px, outline " + std::to_string(effect) + ", set " +
                       std::to_string(font.set) + (font.bold ? " bold" : ""));
          int w = 0, h = 0, tw = 0, th = 0, sw = 0, sh = 0;
          ASSERT_TRUE(strikes.Layout(font.set, font.bold, px, effect, line, w, h));
          ASSERT_EQ(TTF_SizeUTF8(ttf, line.c_str(), &sw, &sh), 0);
          EXPECT_EQ(w, sw);
          EXPECT_EQ(h, sh);
          std::vector<std::uint8_t> expected = TtfAlpha(ttf, line, tw, th);
          ASSERT_EQ(tw, w);
          ASSERT_EQ(th, h);
          // Starts as white with zero alpha, so pixels that no glyph reaches match the empty
          // pixels of the SDL_ttf surface.
          std::vector<std::uint32_t> composed(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0x00FFFFFFu);
          // Compose takes no text: it draws the line from the last successful Layout, so no other
          // Layout may come between the two.
          strikes.Compose(composed.data(), w, w, h);
          int differ = 0;
          for (std::size_t i = 0; i < composed.size(); ++i) differ += (composed[i] >> 24) != expected[i];
          EXPECT_EQ(differ, 0);
          ++compared;
        }
      }
  }
  // Three fonts, two effects and seven sizes over 11 lines would give 462 comparisons. The bound
  // counts six sizes, 396, which allows for the skipped titles but fails if much more is left out.
  EXPECT_GT(compared, 3 * 6 * 2 * static_cast<int>(lines.size()));
}

TEST(GlyphStrikes, EachKindIsReadyInEverySizeOfItsRangeAtItsFirstRequest) {
  FontLibrary fonts;
  GlyphStrikes strikes(fonts);
  int w = 0, h = 0;
  EXPECT_FALSE(strikes.Layout(0, true, 22, 0, "12", w, h)) << "nothing asked for yet";
  strikes.Request(0, true, 22, 0, "12");
  // Outside slice mode Request makes the whole range before it returns, so nothing is left
  // pending.
  EXPECT_FALSE(strikes.Pending());
  for (int px : {GlyphStrikes::kFamilyMinPixels, 22, 60, GlyphStrikes::kFamilyMaxPixels})
    EXPECT_TRUE(strikes.Layout(0, true, px, DerivedOutline(px), "x1.5", w, h) &&
                strikes.Layout(0, true, px, 0, "+120", w, h))
        << "every size of the range, fill and outline: " << px;
  int before = strikes.StrikeCount();

  EXPECT_FALSE(strikes.Layout(0, true, 22, 0, "Qz", w, h)) << "letters are not in the number strikes";
  strikes.Request(0, true, 22, 0, "Qz");
  EXPECT_FALSE(strikes.Pending()) << "words have their range too";
  EXPECT_TRUE(strikes.Layout(0, true, GlyphStrikes::kFamilyMaxTextPixels, 0, "Qz 7", w, h));
  int afterText = strikes.StrikeCount();
  // Each size gets two strikes, fill and outline, and the + 1 counts both ends of the range: sizes
  // 8 to 10 would add 2 * 3 = 6.
  EXPECT_EQ(afterText - before, 2 * (GlyphStrikes::kFamilyMaxTextPixels - GlyphStrikes::kFamilyMinPixels + 1));
  strikes.Request(0, true, 60, 0, "Qz");
  EXPECT_FALSE(strikes.Pending()) << "a title above the range stays a whole line";
  EXPECT_FALSE(strikes.Layout(0, true, 60, 0, "Qz", w, h));
  strikes.Request(0, true, 90, 0, "12");
  EXPECT_TRUE(strikes.Pending()) << "a number above it gets its strike over the next frames";
  // Even a budget of 0 makes one strike, and one is enough here. The next line lays out "21" after
  // a request for "12", so a strike is not tied to the order of the text asked for.
  strikes.Work(0.0);
  EXPECT_TRUE(strikes.Layout(0, true, 90, 0, "21", w, h));
  // The 90 px number added one strike and the 60 px title none.
  before = afterText + 1;

  // The literal is split before the e because a hex escape takes in every hex digit that follows,
  // and e is one.
  strikes.Request(0, true, 22, 0, "Gr\xC3\xB6\xC3\x9F" "e");
  EXPECT_FALSE(strikes.Pending()) << "other scripts stay with SDL_ttf";
  EXPECT_FALSE(strikes.Layout(0, true, 22, 0, "Gr\xC3\xB6\xC3\x9F" "e", w, h));
  strikes.Request(0, true, 22, 5, "1");  // an outline of its own: one strike more
  strikes.Finish();
  EXPECT_TRUE(strikes.Layout(0, true, 22, 5, "11", w, h));
  EXPECT_EQ(strikes.StrikeCount(), before + 1);
  strikes.Request(7, false, 22, 0, "1");
  EXPECT_FALSE(strikes.Pending()) << "a set that does not exist";
  EXPECT_FALSE(strikes.Layout(7, false, 22, 0, "1", w, h));
}

TEST(GlyphStrikes, StrikesMadeInSlicesHoldTheSameGlyphsAsStrikesMadeAtOnce) {
  FontLibrary fonts;
  GlyphStrikes atOnce(fonts), sliced(fonts);
  const std::vector<std::string> lines = {"x1.5 +120", "Wave 3/5: AVAWAY fi"};
  for (const std::string& line : lines) atOnce.Request(0, true, 30, 0, line);
  EXPECT_FALSE(atOnce.Pending());

  // The switch is static and so not tied to one instance, which is why it is turned off right
  // after the requests. Work already queued in "sliced" stays pending.
  GlyphStrikes::MakeInSlices(true);
  for (const std::string& line : lines) sliced.Request(0, true, 30, 0, line);
  GlyphStrikes::MakeInSlices(false);
  int w = 0, h = 0;
  EXPECT_TRUE(sliced.Pending());
  EXPECT_FALSE(sliced.Layout(0, true, 30, 0, lines[0], w, h)) << "nothing is made inside Request";
  sliced.Work(0.0);
  EXPECT_TRUE(sliced.Pending()) << "one strike a slice at the smallest budget";
  EXPECT_TRUE(sliced.Layout(0, true, 30, 0, lines[0], w, h)) << "the size asked for is made first";
  // The slice so far went to 30 px, so this size is still waiting. Requesting it again must move
  // it ahead of the other sizes, or the single strike made by the next call would be a different
  // one.
  sliced.Request(0, true, 12, DerivedOutline(12), lines[1]);  // a line on screen: to the front
  sliced.Work(0.0);
  EXPECT_TRUE(sliced.Layout(0, true, 12, DerivedOutline(12), lines[1], w, h));
  sliced.Finish();
  // Changing the order midway must neither drop a strike nor make one twice, so the totals have to
  // agree.
  EXPECT_EQ(sliced.StrikeCount(), atOnce.StrikeCount());

  int compared = 0;
  for (int px = GlyphStrikes::kFamilyMinPixels; px <= GlyphStrikes::kFamilyMaxPixels; ++px)
    for (int effect : {0, DerivedOutline(px)})
      for (const std::string& line : lines) {
        // The second line contains letters, whose range ends at kFamilyMaxTextPixels, while the
        // number line goes on to kFamilyMaxPixels.
        if (line == lines[1] && px > GlyphStrikes::kFamilyMaxTextPixels) continue;
        SCOPED_TRACE(line + " at " + std::to_string(px) + " px, outline " + std::to_string(effect));
        int aw = 0, ah = 0, sw = 0, sh = 0;
        ASSERT_TRUE(atOnce.Layout(0, true, px, effect, line, aw, ah));
        std::vector<std::uint32_t> a(static_cast<std::size_t>(aw) * static_cast<std::size_t>(ah), 0x00FFFFFFu);
        atOnce.Compose(a.data(), aw, aw, ah);
        ASSERT_TRUE(sliced.Layout(0, true, px, effect, line, sw, sh));
        ASSERT_EQ(sw, aw);
        ASSERT_EQ(sh, ah);
        // This buffer takes its size from the first one, so the asserts on width and height must
        // pass before Compose writes into it.
        std::vector<std::uint32_t> b(a.size(), 0x00FFFFFFu);
        sliced.Compose(b.data(), sw, sw, sh);
        // Whole pixels are compared here, colour included, where the test against SDL_ttf looks at
        // alpha alone.
        EXPECT_EQ(a, b);
        ++compared;
      }
  EXPECT_GT(compared, 200);
  EXPECT_EQ(fonts.OpenFontCount(), 0) << "the fonts that rasterised strikes are closed";
}

}  // namespace
}  // namespace engine
