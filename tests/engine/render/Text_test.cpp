// Text drawing through the offscreen backend: pixels, measurement, looks, runs with icons, caching.
#include <gtest/gtest.h>

#include <atomic>

#include <string>
#include <vector>

#include "engine/render/NullBackend.hpp"
#include "engine/render/SdlOffscreenBackend.hpp"

namespace engine {
namespace {

// As 32, 64, 96 this is dark but neither Blackish nor Whiteish, so bare background never counts as
// effect or fill.
const Color kClear = Color::FromHex(0x204060);

// Inclusive bounds, so a width is maxX - minX + 1. With no match the minimums stay huge and the
// maximums stay -1, so a lower-bound check on minX alone would pass on a blank picture; look at
// count, or at a maximum, as well. In these buffers y grows upward: a smaller minY lies further
// down the screen.
struct Box {
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1, count = 0;
};

/// Bounds of the pixels that match `pred`.
template <class Pred>
Box Find(const PixelBuffer& px, Pred pred) {
  Box b;
  for (int y = 0; y < px.height; ++y)
    for (int x = 0; x < px.width; ++x)
      if (pred(px.At(x, y))) {
        b.minX = std::min(b.minX, x), b.maxX = std::max(b.maxX, x);
        b.minY = std::min(b.minY, y), b.maxY = std::max(b.maxY, y);
        ++b.count;
      }
  return b;
}

// Sums the three channel differences and ignores alpha. A pixel off by 10 in each channel sums to
// 30 and still counts as background, which drops the faintest antialiased edges; pure white sums
// to 223 + 191 + 159 = 573.
bool NotClear(Rgba8 c) {
  Rgba8 k = ToRgba8(kClear);
  return std::abs(c.r - k.r) + std::abs(c.g - k.g) + std::abs(c.b - k.b) > 30;
}
bool Whiteish(Rgba8 c) { return c.r > 200 && c.g > 200 && c.b > 200; }
bool Blackish(Rgba8 c) { return c.r < 40 && c.g < 40 && c.b < 40; }

class Text : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    backend = SdlOffscreenBackend::Create(400, 120, &error);
    // A fatal failure here makes gtest skip the test body, so the tests can use the backend
    // without checking it again.
    ASSERT_TRUE(backend) << error;
  }
  // Runs one whole frame, clear included, so nothing from an earlier Draw shows up in the returned
  // pixels. What does persist between calls is the backend's cached text.
  PixelBuffer Draw(std::string_view text, Vector2 anchor, const TextFormat& f) {
    backend->BeginFrame(kClear);
    backend->DrawText(text, anchor, f);
    backend->EndFrame();
    PixelBuffer px;
    // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions that
    // return void.
    EXPECT_TRUE(backend->ReadPixels(px));
    return px;
  }
  std::unique_ptr<SdlOffscreenBackend> backend;
};

TEST_F(Text, DrawsInsideItsMeasuredBoxAtTheAlignedAnchor) {
  TextFormat f{.bold = true, .size = 32, .hAlign = HAlign::Center, .vAlign = VAlign::Middle};
  Vector2 size = backend->MeasureText("Blinkbow 42", f);
  ASSERT_GT(size.x, 100);
  ASSERT_GT(size.y, 30);
  PixelBuffer px = Draw("Blinkbow 42", {200, 60}, f);
  Box ink = Find(px, NotClear);
  ASSERT_GT(ink.count, 300);
  // The anchor is the middle of the box, so half the measured size lies on either side; the extra
  // pixel allows for rounding and soft edges.
  EXPECT_GE(ink.minX, 200 - size.x / 2 - 1);
  EXPECT_LE(ink.maxX, 200 + size.x / 2 + 1);
  EXPECT_GE(ink.minY, 60 - size.y / 2 - 1);
  EXPECT_LE(ink.maxY, 60 + size.y / 2 + 1);
  // The checks above would also pass with a box measured far too wide; this one ties the
  // measurement to the ink from the other side.
  EXPECT_GT(ink.maxX - ink.minX, size.x * 0.8f) << "ink spans the measured width";

  // Top-right alignment puts the box left of and below the anchor.
  f.hAlign = HAlign::Right;
  f.vAlign = VAlign::Top;
  ink = Find(Draw("Blinkbow 42", {390, 110}, f), NotClear);
  // The right edge of the box sits at x = 390, so the ink has to end between 381 and 391. An empty
  // Box would fail the second check with its maxX of -1.
  EXPECT_LE(ink.maxX, 391);
  EXPECT_GT(ink.maxX, 380);
  EXPECT_LE(ink.maxY, 111);
  EXPECT_GE(ink.minY, 110 - size.y - 1);
}

TEST_F(Text, MeasuredWidthGrowsWithTheStringAndLinesStack) {
  TextFormat f{.size = 20};
  float previous = 0;
  for (const char* s : {"i", "ii", "Hello", "Hello, world", "Hello, world and more"}) {
    float w = backend->MeasureText(s, f).x;
    EXPECT_GT(w, previous) << s;
    previous = w;
  }
  EXPECT_EQ(backend->MeasureText("", f), Vector2());
  Vector2 one = backend->MeasureText("Hello, world", f);
  Vector2 two = backend->MeasureText("Hi\nHello, world", f);
  // A block is as wide as its widest line, so the short "Hi" adds height but no width.
  EXPECT_EQ(two.x, one.x);
  EXPECT_GT(two.y, one.y * 1.8f);
  EXPECT_GT(backend->MeasureText("Hello", {.bold = true, .size = 40}).x, backend->MeasureText("Hello", f).x * 1.8f);

  // The headless backend measures with the same fonts, so layouts match.
  NullBackend null;
  EXPECT_EQ(null.MeasureText("Hello, world", f), one);
}

TEST_F(Text, OutlineAndShadowDrawBehindTheFill) {
  TextFormat plain{.bold = true, .size = 40, .color = Color::white(), .effectColor = Color::black()};
  int fill = Find(Draw("WOW", {20, 30}, plain), Whiteish).count;
  ASSERT_GT(fill, 200);
  // The effect colour is already set to black in the plain format, so this shows that the colour
  // alone draws nothing until a style asks for it.
  EXPECT_EQ(Find(Draw("WOW", {20, 30}, plain), Blackish).count, 0);

  for (TextStyle style : {TextStyle::Outline, TextStyle::DropOutline, TextStyle::Shadow}) {
    TextFormat f = plain;
    f.style = style;
    PixelBuffer px = Draw("WOW", {20, 30}, f);
    Box white = Find(px, Whiteish), dark = Find(px, Blackish);
    // Soft edge pixels blend with what lies behind them, so the count shifts a little once that is
    // black. At 77 % coverage red comes to about 204 over the clear colour and passes Whiteish,
    // but to about 196 over black and fails.
    EXPECT_NEAR(white.count, fill, fill * 0.15) << "the fill stays on top, style " << static_cast<int>(style);
    EXPECT_GT(dark.count, fill / 10) << static_cast<int>(style);
    // An outline has to stick out on all four sides of the fill; the other two styles are only
    // held to reaching further down.
    if (style == TextStyle::Outline) {
      EXPECT_LT(dark.minX, white.minX);
      EXPECT_GT(dark.maxX, white.maxX);
      EXPECT_LT(dark.minY, white.minY);
      EXPECT_GT(dark.maxY, white.maxY);
    } else {
      EXPECT_LT(dark.minY, white.minY - 1) << "drop outline and shadow reach further down";
    }
  }
  TextFormat invisible = plain;
  invisible.style = TextStyle::Outline;
  // Only the fill colour turns transparent while effectColor stays opaque black, so the outline
  // must take its fade from the fill's alpha.
  invisible.color.a = 0;
  EXPECT_EQ(Find(Draw("WOW", {20, 30}, invisible), NotClear).count, 0) << "label alpha fades the outline too";
}

TEST_F(Text, RunsLayOutIconsAtLineHeightBetweenText) {
  std::vector<std::uint8_t> red(8 * 4 * 4);
  // Four bytes a pixel: red and alpha are set, green and blue stay 0, giving solid red that the
  // ink search below can tell from the text.
  for (size_t i = 0; i < red.size(); i += 4) red[i] = 255, red[i + 3] = 255;
  TextureId icon = backend->CreateTexture(8, 4, red);  // 2:1
  ASSERT_TRUE(icon);
  TextFormat f{.size = 24};
  float lh = backend->LineHeight(f);
  TextRun runs[] = {TextRun::Text("x"), TextRun::Icon(icon), TextRun::Text(" 120")};
  Vector2 size = backend->MeasureRuns(runs, f);
  float textW = backend->MeasureText("x", f).x + backend->MeasureText(" 120", f).x;
  // The icon is scaled to the line height and keeps its 8:4 shape, so it takes 2 * lh of width;
  // the text runs add exactly their own measured widths.
  EXPECT_NEAR(size.x, textW + 2 * lh, 0.01f);
  EXPECT_EQ(size.y, lh);

  backend->BeginFrame(kClear);
  backend->DrawRuns(runs, Vector2{10, 10}, f);
  backend->EndFrame();
  PixelBuffer px;
  ASSERT_TRUE(backend->ReadPixels(px));
  Box iconInk = Find(px, [](Rgba8 c) { return c.r > 240 && c.g < 20 && c.b < 20; });
  float iconX = 10 + backend->MeasureText("x", f).x;
  EXPECT_NEAR(iconInk.minX, iconX, 1.5);
  EXPECT_NEAR(iconInk.maxX - iconInk.minX + 1, 2 * lh, 1.5);
  EXPECT_NEAR(iconInk.maxY - iconInk.minY + 1, lh, 1.5);
  Box textInk = Find(px, Whiteish);
  EXPECT_LT(textInk.minX, iconInk.minX) << "the x comes first";
  EXPECT_GT(textInk.maxX, iconInk.maxX + 20) << "the amount follows the icon";

  // A stale icon keeps its square space and draws nothing.
  backend->DestroyTexture(icon);
  // The runs still hold the destroyed id. With the texture gone its 2:1 shape is unknown, so the
  // width drops from 2 * lh to lh.
  EXPECT_NEAR(backend->MeasureRuns(runs, f).x, textW + lh, 0.01f);
}

TEST_F(Text, RepeatedLabelsAreRasterisedOnce) {
  TextFormat f{.size = 18, .style = TextStyle::Outline};
  for (int frame = 0; frame < 30; ++frame) {
    backend->BeginFrame(kClear);
    // Alpha runs from 0 to 29/30. It must be applied when the texture is drawn and stay out of the
    // cache key, or the fade would add new entries as it goes.
    f.color.a = static_cast<float>(frame) / 30.0f;  // a fade re-uses the same textures
    backend->DrawText("Score 120", Vector2{10, 10}, f);
    backend->DrawText("Score 120", Vector2{10, 60}, f);
    backend->EndFrame();
  }
  EXPECT_EQ(backend->TextCache().Count(), 2) << "one fill and one outline texture";
  // 700 different labels against a limit of 512, so the cache cannot simply keep one entry for
  // each.
  for (int i = 0; i < 700; ++i) {
    backend->BeginFrame(kClear);
    backend->DrawText(std::to_string(i), Vector2{10, 10}, {.size = 12});
    backend->EndFrame();
  }
  EXPECT_LE(backend->TextCache().Count(), 512);
}

// The colour belongs to the draw, not to the cached line. Both draws share a frame, so this would
// catch the second colour reaching back to the first copy.
TEST_F(Text, OneCachedLineDrawsInSeveralColoursInAFrame) {
  backend->BeginFrame(kClear);
  backend->DrawText("HUD", Vector2{10, 10}, {.bold = true, .size = 30, .color = Color::red()});
  backend->DrawText("HUD", Vector2{200, 10}, {.bold = true, .size = 30, .color = Color::green()});
  backend->EndFrame();
  PixelBuffer px;
  ASSERT_TRUE(backend->ReadPixels(px));
  Box red = Find(px, [](Rgba8 c) { return c.r > 230 && c.g < 30; });
  Box green = Find(px, [](Rgba8 c) { return c.g > 230 && c.r < 30; });
  ASSERT_GT(red.count, 50);
  EXPECT_EQ(green.count, red.count);
  // The second anchor is x = 200, so each colour has to stay on its own side of it.
  EXPECT_LT(red.maxX, 200);
  EXPECT_GE(green.minX, 200);
}

TEST_F(Text, MissingFontSetDrawsNothingAndStillMeasures) {
  TextFormat f{.fontSet = 9, .size = 20};
  EXPECT_EQ(Find(Draw("nothing", {10, 10}, f), NotClear).count, 0);
  EXPECT_GT(backend->MeasureText("nothing", f).x, 0) << "layouts get an estimate";
  // A runaway label is skipped rather than rasterised into gigabytes.
  std::string huge(3000, 'W');
  EXPECT_EQ(Find(Draw(huge, {0, 0}, {.size = 5000}), NotClear).count, 0);
  TextFormat liberation{.fontSet = FontLibrary::kLiberationSans, .size = 20};
  EXPECT_GT(Find(Draw("Liberation", {10, 10}, liberation), NotClear).count, 50);
  // A different width shows that the set really selects another font instead of falling back to
  // the default one.
  EXPECT_NE(backend->MeasureText("Liberation", liberation).x, backend->MeasureText("Liberation", {.size = 20}).x);
}

// Limits are 3 entries and 1000 bytes. After a, b and c are inserted, looking up a leaves b the
// oldest, so d pushes out b. The null textures are enough because only the bookkeeping is tested.
TEST(TextTextureCacheLru, EvictsTheLeastRecentlyUsedByCountAndBytes) {
  TextTextureCache cache(3, 1000);
  auto key = [](std::string_view s) { return TextKey{.text = s, .pixelSize = 10}; };
  std::string a = "a", b = "b";  // keys are copied; the caller's strings may go away
  cache.Insert(key(a), {nullptr, 5, 5});
  cache.Insert(key(b), {nullptr, 5, 5});
  // A cache that kept only a view of the caller's string would no longer find "a" after this.
  a.clear();
  cache.Insert(key("c"), {nullptr, 5, 5});
  ASSERT_NE(cache.Find(key("a")), nullptr);  // a becomes the most recent
  cache.Insert(key("d"), {nullptr, 5, 5});
  EXPECT_EQ(cache.Find(key("b")), nullptr);
  EXPECT_NE(cache.Find(key("a")), nullptr);
  EXPECT_EQ(cache.Count(), 3);
  EXPECT_EQ(cache.Find(TextKey{.text = "a", .pixelSize = 11}), nullptr) << "size is part of the key";

  // The three 5 x 5 entries take 100 bytes each, so 800 more would make 1100. Dropping one brings
  // it to exactly 1000, which the limit allows.
  cache.Insert(key("big"), {nullptr, 10, 20});  // 800 bytes: pushes out all but what fits
  EXPECT_LE(cache.Bytes(), 1000u);
  EXPECT_NE(cache.Find(key("big")), nullptr);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// SDL's heap calls, counted on the way to its own allocator.
std::atomic<long> g_sdlAllocations{0};
// SDL's own functions, filled in by the tests before the counters are installed; the counters call
// through these and must not run while they are null.
SDL_malloc_func g_malloc;
SDL_calloc_func g_calloc;
SDL_realloc_func g_realloc;
SDL_free_func g_free;
// Counts, then hands over to SDL's own allocator. Blocks therefore come from the same heap with or
// without the counters, and can be freed after the functions are swapped back.
void* CountMalloc(size_t n) { return ++g_sdlAllocations, g_malloc(n); }
void* CountCalloc(size_t n, size_t s) { return ++g_sdlAllocations, g_calloc(n, s); }
void* CountRealloc(void* p, size_t n) { return ++g_sdlAllocations, g_realloc(p, n); }

TEST_F(Text, TurnedTextDrawsWithoutAllocatingOnceWarm) {
#ifdef __EMSCRIPTEN__
  // The browser's SDL still allocates 12 blocks a frame here; the goal is held on the desktop.
  GTEST_SKIP() << "not held in the browser build";
#endif
  SDL_GetMemoryFunctions(&g_malloc, &g_calloc, &g_realloc, &g_free);
  ASSERT_EQ(SDL_SetMemoryFunctions(CountMalloc, CountCalloc, CountRealloc, g_free), 0);
  TextFormat f{.bold = true, .size = 28, .color = Color::FromHex(0xFFD23F), .style = TextStyle::Outline,
               .hAlign = HAlign::Center, .vAlign = VAlign::Middle};
  auto frame = [&](float rotation) {
    f.rotation = rotation;
    backend->BeginFrame(kClear);
    backend->DrawText("+3", Vector2{200, 60}, f);
    backend->EndFrame();
  };
  frame(20.0f);  // rasterises the fill and the outline
  long before = g_sdlAllocations.load();
  // The first angle repeats the warm-up and the others are new, so a copy made and kept for each
  // angle would show up as allocations.
  for (float r : {20.0f, -20.0f, 7.0f, -13.5f}) frame(r);
  long during = g_sdlAllocations.load() - before;
  // Restored before any check that could end the test early, so the counters don't stay installed
  // for later tests.
  SDL_SetMemoryFunctions(g_malloc, g_calloc, g_realloc, g_free);
  EXPECT_EQ(during, 0) << "turned copies made SDL allocate";

  // Still drawn, and turned: the ink of a line tilted 20 degrees is taller than the upright one.
  PixelBuffer upright = (f.rotation = 0.0f, Draw("+3", {200, 60}, f));
  f.rotation = 20.0f;
  PixelBuffer turned = Draw("+3", {200, 60}, f);
  auto yellow = [](Rgba8 c) { return c.r > 200 && c.g > 170 && c.b < 120; };
  Box a = Find(upright, yellow), b = Find(turned, yellow);
  ASSERT_GT(a.count, 50);
  // Turning resamples the glyph edges, so the count may move by a fifth; a missing or doubled
  // glyph would move it further.
  EXPECT_NEAR(b.count, a.count, a.count / 5) << "the same glyphs";
  EXPECT_GT(b.maxY - b.minY, a.maxY - a.minY + 3);
}

TEST_F(Text, ChangingNumbersAtAnimatedSizesDrawWithoutAllocatingOnceWarm) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "not held in the browser build";
#endif
  TextFormat f{.bold = true, .size = 20, .color = Color::FromHex(0xFFD23F), .style = TextStyle::Outline,
               .hAlign = HAlign::Center, .vAlign = VAlign::Middle};
  auto frame = [&](int i) {
    // Eight sizes from 19 to 26.7. The combo text has ten values, so its pairing with a size
    // repeats after 40 frames, while the score differs in each frame, up to "+7363".
    f.size = 19.0f + static_cast<float>(i % 8) * 1.1f;  // a punched label: a new pixel size most frames
    std::string combo = "x1." + std::to_string(i % 10), score = "+" + std::to_string(i * 37);
    backend->BeginFrame(kClear);
    backend->DrawText(combo, Vector2{100, 60}, f);
    backend->DrawText(score, Vector2{300, 60}, f);
    backend->EndFrame();
  };
  // Frame 0 shows only the characters x, 1, ., 0 and + at size 19. The counted frames need the
  // other digits and sizes without allocating, so this one frame has to prepare those too.
  frame(0);  // the first number in this font makes its glyphs
  SDL_GetMemoryFunctions(&g_malloc, &g_calloc, &g_realloc, &g_free);
  ASSERT_EQ(SDL_SetMemoryFunctions(CountMalloc, CountCalloc, CountRealloc, g_free), 0);
  long before = g_sdlAllocations.load();
  for (int i = 1; i < 200; ++i) frame(i);  // every string new
  long during = g_sdlAllocations.load() - before;
  SDL_SetMemoryFunctions(g_malloc, g_calloc, g_realloc, g_free);
  EXPECT_EQ(during, 0) << "new numbers or sizes went through SDL_ttf";
  // Drawing nothing would also allocate nothing; this shows that the label still appears, at the
  // last frame's size of 26.7.
  EXPECT_GT(Find(Draw("x1.2", {200, 60}, f), [](Rgba8 c) { return c.r > 200 && c.g > 170 && c.b < 120; }).count, 30);
}

TEST_F(Text, LinesDrawnWhileTheirStrikesAreMadeInSlicesLookAsWhenComposed) {
  TextFormat numbers{.bold = true, .size = 26, .color = Color::FromHex(0xFFD23F), .style = TextStyle::Outline};
  TextFormat words{.size = 22, .color = Color::white()};
  auto frame = [](SdlOffscreenBackend& b, const TextFormat& n, const TextFormat& w) {
    b.BeginFrame(kClear);
    b.DrawText("x1.5 +120", Vector2{10, 70}, n);
    b.DrawText("Wave 3/5: AVAWAY", Vector2{10, 20}, w);
    b.EndFrame();
    PixelBuffer px;
    EXPECT_TRUE(b.ReadPixels(px));
    return px;
  };
  // A static switch that reaches beyond this backend, so it is turned off again before the second
  // backend is created and before any check that could leave the test.
  GlyphStrikes::MakeInSlices(true);
  PixelBuffer early = frame(*backend, numbers, words);
  // Read before Finish, which completes the outstanding strikes and would hide that the frame was
  // drawn without them.
  const bool slicing = backend->Glyphs().Pending();
  backend->Glyphs().Finish();
  GlyphStrikes::MakeInSlices(false);
  EXPECT_TRUE(slicing) << "the first frame's lines were drawn before their strikes were ready";

  // A new backend is needed because the first one already has its strikes; here they are made
  // during the first frame.
  std::unique_ptr<SdlOffscreenBackend> composed = SdlOffscreenBackend::Create(400, 120);
  ASSERT_TRUE(composed);
  PixelBuffer later = frame(*composed, numbers, words);
  EXPECT_FALSE(composed->Glyphs().Pending()) << "made at once without slices";
  ASSERT_EQ(early.width, later.width);
  ASSERT_EQ(early.height, later.height);
  int differ = 0;
  for (int y = 0; y < early.height; ++y)
    for (int x = 0; x < early.width; ++x) differ += !(early.At(x, y) == later.At(x, y));
  EXPECT_EQ(differ, 0);
  // Two blank frames would be equal as well, so the picture must also contain ink.
  EXPECT_GT(Find(later, NotClear).count, 200);
}

}  // namespace
}  // namespace engine
