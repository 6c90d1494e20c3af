#include "engine/render/TexturedRaster.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

namespace engine {
namespace {

constexpr int kW = 64, kH = 48;

std::uint32_t Argb(int a, int r, int g, int b) {
  return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
         static_cast<std::uint32_t>(b);
}
int Channel(std::uint32_t p, int shift) { return static_cast<int>(p >> shift & 255u); }

// A texture with every alpha and varied colours, and a target surface SDL can blit into.
struct Fixture {
  SDL_Surface* tex = nullptr;
  SDL_Surface* sdl = nullptr;  // drawn by SDL
  std::vector<std::uint32_t> ours;
  Fixture(int tw, int th, std::uint32_t seed) {
    tex = SDL_CreateRGBSurfaceWithFormat(0, tw, th, 32, SDL_PIXELFORMAT_ARGB8888);
    sdl = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    std::mt19937 rng(seed);
    for (int y = 0; y < th; ++y)
      for (int x = 0; x < tw; ++x) TexAt(x, y) = static_cast<std::uint32_t>(rng());
    ours.resize(static_cast<size_t>(kW * kH));
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) SdlAt(x, y) = OursAt(x, y) = static_cast<std::uint32_t>(rng()) | 0xff000000u;
    SDL_SetSurfaceBlendMode(tex, SDL_BLENDMODE_BLEND);
  }
  ~Fixture() {
    SDL_FreeSurface(tex);
    SDL_FreeSurface(sdl);
  }
  std::uint32_t& TexAt(int x, int y) { return static_cast<std::uint32_t*>(tex->pixels)[y * tex->pitch / 4 + x]; }
  std::uint32_t& SdlAt(int x, int y) { return static_cast<std::uint32_t*>(sdl->pixels)[y * sdl->pitch / 4 + x]; }
  std::uint32_t& OursAt(int x, int y) { return ours[static_cast<size_t>(y * kW + x)]; }
  RasterTarget Target() { return {ours.data(), kW, kH, kW}; }
  RasterTexture Texture() { return {static_cast<const std::uint32_t*>(tex->pixels), tex->w, tex->h, tex->pitch / 4}; }
  int Differ() {
    int n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) n += SdlAt(x, y) != OursAt(x, y);
    return n;
  }
};

TexturePlacement At(float x, float y, float sx = 1, float sy = 1) {
  TexturePlacement p;
  p.originX = x, p.originY = y, p.xAxisX = sx, p.yAxisY = sy;
  return p;
}

TEST(TexturedRaster, UnturnedCopyBlendsExactlyAsSdlBlitsWithAndWithoutMods) {
  // Whole-pixel placement with nearest sampling is a blit: every texel lands on one pixel, and
  // the arithmetic must be SDL's (its fast blitter without mods, its generic one with them).
  if (!SoftwareRaster::BlendMatchesSdl()) GTEST_SKIP() << "this SDL blends with other arithmetic";
  const SDL_Color mods[] = {{255, 255, 255, 255}, {255, 255, 255, 128}, {200, 90, 30, 255}, {17, 250, 128, 77}};
  for (const SDL_Color& m : mods) {
    Fixture f(20, 12, 7);
    SDL_SetSurfaceColorMod(f.tex, m.r, m.g, m.b);
    SDL_SetSurfaceAlphaMod(f.tex, m.a);
    SDL_Rect dst{5, 9, 20, 12};
    ASSERT_EQ(SDL_BlitSurface(f.tex, nullptr, f.sdl, &dst), 0);
    TexturedRaster::Quad(f.Target(), f.Texture(), At(5, 9), m, RasterFilter::Nearest);
    EXPECT_EQ(f.Differ(), 0) << "mod " << int(m.r) << "," << int(m.g) << "," << int(m.b) << "," << int(m.a);
  }
}

TEST(TexturedRaster, TextBlitBlendsExactlyAsSdlBlitsAndClips) {
  // Text texels (white, any alpha) take the tabled path, others the general one; both are SDL's.
  if (!SoftwareRaster::BlendMatchesSdl()) GTEST_SKIP() << "this SDL blends with other arithmetic";
  const SDL_Color mods[] = {{255, 255, 255, 255}, {255, 255, 255, 128}, {200, 90, 30, 255}, {17, 250, 128, 77}};
  for (const SDL_Color& m : mods)
    for (SDL_Point at : {SDL_Point{5, 9}, SDL_Point{-7, -3}, SDL_Point{50, 40}}) {
      Fixture f(20, 12, 11);
      for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x)
          if (y < 9) f.TexAt(x, y) = (f.TexAt(x, y) & 0xFF000000u) | 0x00FFFFFFu;  // the bottom rows stay coloured
      SDL_SetSurfaceColorMod(f.tex, m.r, m.g, m.b);
      SDL_SetSurfaceAlphaMod(f.tex, m.a);
      SDL_Rect dst{at.x, at.y, 20, 12};
      ASSERT_EQ(SDL_BlitSurface(f.tex, nullptr, f.sdl, &dst), 0);
      TexturedRaster::Blit(f.Target(), f.Texture(), at.x, at.y, m);
      EXPECT_EQ(f.Differ(), 0) << "mod " << int(m.r) << "," << int(m.g) << "," << int(m.b) << "," << int(m.a)
                               << " at " << at.x << "," << at.y;
    }
}

TEST(TexturedRaster, QuarterTurnEqualsABlitOfTheTurnedTexture) {
  if (!SoftwareRaster::BlendMatchesSdl()) GTEST_SKIP() << "this SDL blends with other arithmetic";
  for (RasterFilter filter : {RasterFilter::Nearest, RasterFilter::Linear}) {
    Fixture f(14, 9, 3);
    // The texture turned a quarter clockwise by hand: 9 wide, 14 tall.
    SDL_Surface* turned = SDL_CreateRGBSurfaceWithFormat(0, 9, 14, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 14; ++x) static_cast<std::uint32_t*>(turned->pixels)[x * turned->pitch / 4 + (8 - y)] = f.TexAt(x, y);
    SDL_SetSurfaceBlendMode(turned, SDL_BLENDMODE_BLEND);
    SDL_Rect dst{30, 10, 9, 14};
    ASSERT_EQ(SDL_BlitSurface(turned, nullptr, f.sdl, &dst), 0);
    SDL_FreeSurface(turned);
    // Turned about its top-left corner, then moved so its box starts at (30, 10).
    TexturePlacement p = TexturePlacement::Turned(39, 10, 39, 10, 90.0);
    TexturedRaster::Quad(f.Target(), f.Texture(), p, {255, 255, 255, 255}, filter);
    EXPECT_EQ(f.Differ(), 0) << (filter == RasterFilter::Linear ? "linear" : "nearest");
  }
}

TEST(TexturedRaster, LinearSamplesTexelCentresExactlyAndClampsAtTheEdges) {
  // Two opaque texels, black and white, scaled 8x: pixels whose centres lie outside the outer
  // texel centres keep the edge texel (no wrap, no fade to transparent), pixels between
  // interpolate, and the run rises monotonically.
  std::uint32_t texels[2] = {Argb(255, 0, 0, 0), Argb(255, 255, 255, 255)};
  std::vector<std::uint32_t> px(static_cast<size_t>(kW * kH), Argb(255, 10, 20, 30));
  TexturedRaster::Quad({px.data(), kW, kH, kW}, {texels, 2, 1, 2}, At(0, 0, 8, 8), {255, 255, 255, 255},
                       RasterFilter::Linear);
  auto red = [&](int x, int y) { return Channel(px[static_cast<size_t>(y * kW + x)], 16); };
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(red(x, y), 0) << x;
    for (int x = 12; x < 16; ++x) EXPECT_EQ(red(x, y), 255) << x;
    for (int x = 4; x < 12; ++x) {
      EXPECT_GT(red(x, y), red(x - 1, y)) << x;
      int want = (2 * x + 1 - 8) * 255 / 16;  // centre x + 0.5 is (x + 0.5) / 8 texels, 0.5 after the first centre
      EXPECT_NEAR(red(x, y), want, 2) << x;
    }
  }
  EXPECT_EQ(red(16, 0), 10);
  EXPECT_EQ(red(0, 8), 10);
}

TEST(TexturedRaster, ClipsAtTheTargetAndRefusesBrokenPlacements) {
  Fixture f(10, 10, 11);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) f.TexAt(x, y) = Argb(255, 200, 100, 50);
  std::vector<std::uint32_t> before = f.ours;
  // Turned a little and half outside every edge: the covered pixels stay inside the target (the
  // vector would be overrun otherwise; the sanitizer build checks), and some are drawn.
  for (auto [x, y] : {std::pair{-5.0f, -5.0f}, {kW - 4.0f, kH - 3.0f}, {-7.0f, kH - 2.0f}}) {
    TexturedRaster::Quad(f.Target(), f.Texture(), TexturePlacement::Turned(x, y, x, y, 17.0, 1.3f, 0.9f),
                         {255, 255, 255, 255}, RasterFilter::Linear);
  }
  EXPECT_NE(f.ours, before);
  before = f.ours;
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  for (TexturePlacement p : {At(nan, 0), At(0, inf), At(3, 3, 0, 5), At(3, 3, 1e30f, 1e30f), At(kW + 1.0f, 0),
                             At(0, -20, 1, 1)}) {
    TexturedRaster::Quad(f.Target(), f.Texture(), p, {255, 255, 255, 255}, RasterFilter::Nearest);
  }
  TexturedRaster::Quad(f.Target(), f.Texture(), At(3, 3), {255, 255, 255, 0}, RasterFilter::Nearest);
  EXPECT_EQ(f.ours, before) << "off the target, collapsed, non-finite or fully transparent: nothing drawn";
}

TEST(TexturedRaster, SmallTurnsStayCloseToSdlsTurnedCopies) {
  // SDL turns a copy with its own rotozoomer (nearest for text, picking half a texel up and left
  // of the pixel centre, in 16.16 fixed point); ours follows that convention in floating point.
  // On a checker of 3-pixel squares (harsher than glyph strokes) they disagree on some pixels
  // along the squares' edges (measured: 27-32 % of the covered ones), never on the layout; a turn
  // the wrong way disagrees on most.
  if (!SoftwareRaster::BlendMatchesSdl()) GTEST_SKIP() << "this SDL blends with other arithmetic";
  for (auto [degrees, mirrored] : {std::pair{-20.0, false}, {20.0, false}, {7.5, false}, {20.0, true}}) {
    Fixture f(24, 14, 5);
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 24; ++x) f.TexAt(x, y) = ((x / 3 + y / 3) % 2) ? Argb(255, 255, 255, 255) : Argb(0, 255, 255, 255);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(f.sdl);
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, f.tex);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(t, 250, 200, 40);
    SDL_FRect dst{20, 14, 24, 14};
    SDL_FPoint corner{0, 14};
    SDL_RenderCopyExF(r, t, nullptr, &dst, degrees, &corner, SDL_FLIP_NONE);
    SDL_RenderFlush(r);
    TexturedRaster::Quad(f.Target(), f.Texture(), TexturePlacement::Turned(20, 14, 20, 28, degrees),
                         {250, 200, 40, 255}, RasterFilter::Nearest);
    TexturedRaster::Quad(f.Target(), f.Texture(),
                         TexturePlacement::Turned(20, 14, 20, 28, mirrored ? -degrees : degrees).ShiftedTexels(0.5f, 0.5f),
                         {250, 200, 40, 255}, RasterFilter::Nearest);
    int covered = 0;
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 24; ++x) covered += f.TexAt(x, y) >> 24 ? 1 : 0;
    if (mirrored)
      EXPECT_GT(f.Differ(), covered * 2 / 3) << "the check tells a turn the wrong way";
    else
      EXPECT_LT(f.Differ(), covered * 2 / 5) << degrees << " degrees";
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
  }
}

}  // namespace
}  // namespace engine
