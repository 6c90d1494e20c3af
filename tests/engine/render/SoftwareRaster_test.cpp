#include "engine/render/SoftwareRaster.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <random>
#include <vector>

namespace engine {
namespace {

constexpr int kW = 96, kH = 64;

// One ARGB8888 surface drawn by SDL's software renderer and one drawn by SoftwareRaster, both
// starting from the same background.
class Raster : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL picks its blitter by CPU; where it blends another way the backends leave all drawing to
    // SDL and there is nothing here to compare.
    if (!SoftwareRaster::BlendMatchesSdl()) GTEST_SKIP() << "this SDL blends with other arithmetic";
    sdl = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(sdl) << SDL_GetError();
    renderer = SDL_CreateSoftwareRenderer(sdl);
    ASSERT_TRUE(renderer) << SDL_GetError();
    ours.assign(static_cast<size_t>(kW * kH), 0);
  }
  void TearDown() override {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (sdl) SDL_FreeSurface(sdl);
  }
  std::uint32_t& SdlAt(int x, int y) { return static_cast<std::uint32_t*>(sdl->pixels)[y * sdl->pitch / 4 + x]; }
  std::uint32_t& OursAt(int x, int y) { return ours[static_cast<size_t>(y * kW + x)]; }

  // A background with varied colour and alpha, so blending is exercised against many values.
  void Background(std::uint32_t seed) {
    std::mt19937 rng(seed);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) SdlAt(x, y) = OursAt(x, y) = static_cast<std::uint32_t>(rng()) | (x % 3 ? 0xff000000u : 0u);
  }
  void Draw(const std::vector<SDL_Vertex>& v, const std::vector<int>& idx, RasterBlend blend) {
    SDL_SetRenderDrawBlendMode(renderer, blend == RasterBlend::Blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    ASSERT_EQ(SDL_RenderGeometry(renderer, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                                 static_cast<int>(idx.size())),
              0)
        << SDL_GetError();
    SDL_RenderFlush(renderer);
    SoftwareRaster::Geometry({ours.data(), kW, kH, kW}, v, idx, blend);
  }
  ::testing::AssertionResult SameAsSdl() {
    int differ = 0;
    std::string first;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (SdlAt(x, y) != OursAt(x, y)) {
          if (differ++ == 0) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "(%d, %d): SDL %08x, ours %08x", x, y, SdlAt(x, y), OursAt(x, y));
            first = buf;
          }
        }
    if (differ == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differ << " pixels differ, first " << first;
  }

  SDL_Surface* sdl = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::vector<std::uint32_t> ours;
};

SDL_Vertex V(float x, float y, SDL_Color c) { return {{x, y}, c, {0, 0}}; }

#if defined(__x86_64__)
TEST(RasterProbe, BlendsLikeTheSdlBlitterOnThisMachine) {
  // The backends use the rasteriser only where this holds; on the desktops we ship for it must,
  // or offscreen frames silently lose it.
  EXPECT_TRUE(SoftwareRaster::BlendMatchesSdl());
}
#endif

TEST_F(Raster, RandomTrianglesMatchSdlPixelForPixel) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> px(-30.0f, kW + 30.0f), py(-30.0f, kH + 30.0f);
  auto color = [&](bool opaque) {
    return SDL_Color{static_cast<Uint8>(rng()), static_cast<Uint8>(rng()), static_cast<Uint8>(rng()),
                     opaque ? Uint8{255} : static_cast<Uint8>(rng() % 4 == 0 ? (rng() % 2) * 255 : rng())};
  };
  for (RasterBlend blend : {RasterBlend::None, RasterBlend::Blend}) {
    for (int round = 0; round < 200; ++round) {
      Background(static_cast<std::uint32_t>(round));
      std::vector<SDL_Vertex> v;
      std::vector<int> idx;
      for (int t = 0; t < 12; ++t) {
        bool flat = t % 2 == 0;
        SDL_Color c = color(false);
        // Every third triangle small: its rows are found by stepping, not by division.
        float cx = px(rng), cy = py(rng), spread = t % 3 == 0 ? 0.1f : 1.0f;
        for (int k = 0; k < 3; ++k) {
          v.push_back(V(cx + (px(rng) - cx) * spread, cy + (py(rng) - cy) * spread, flat ? c : color(false)));
          idx.push_back(static_cast<int>(v.size()) - 1);
        }
      }
      Draw(v, idx, blend);
      ASSERT_TRUE(SameAsSdl()) << "round " << round << (blend == RasterBlend::Blend ? " blended" : " opaque");
    }
  }
}

TEST_F(Raster, NarrowTrianglesMatchSdl) {
  // Boxes up to 16 pixels wide are tested sixteen pixels at a time; wider ones, and narrow ones
  // with a vertex far off the target, take the other paths. Each case is drawn alone and as a
  // fan of four around its centre (shared edges: every pixel once), opaque and blended.
  struct Case {
    const char* what;
    float x0, y0, x1, y1, x2, y2;
  };
  const Case cases[] = {
      {"one pixel", 10.2f, 10.1f, 11.4f, 10.3f, 10.6f, 11.5f},
      {"sliver", 20.0f, 2.0f, 21.0f, 60.0f, 20.4f, 61.0f},
      {"four wide", 30.5f, 5.5f, 34.5f, 9.5f, 30.5f, 20.5f},
      {"sixteen wide", 40.0f, 10.0f, 56.0f, 14.0f, 44.0f, 30.0f},
      {"seventeen wide", 40.0f, 30.0f, 57.0f, 34.0f, 44.0f, 50.0f},
      {"clipped left", -5.0f, 5.0f, 7.0f, 9.0f, -2.0f, 20.0f},
      {"clipped right", 88.0f, 40.0f, 101.0f, 44.0f, 90.0f, 63.9f},
      {"clipped bottom", 60.0f, 58.0f, 70.0f, 70.0f, 64.0f, 80.0f},
      {"off the target", 120.0f, 5.0f, 130.0f, 9.0f, 125.0f, 20.0f},
      {"far vertex, narrow on the target", 2.0f, 3.0f, 12.0f, 5.0f, 9000.0f, -20000.0f},
      {"whole-pixel edges", 64.0f, 4.0f, 72.0f, 4.0f, 64.0f, 12.0f},
  };
  std::mt19937 rng(41);
  for (RasterBlend blend : {RasterBlend::None, RasterBlend::Blend}) {
    for (const Case& k : cases) {
      SDL_Color c{static_cast<Uint8>(rng()), static_cast<Uint8>(rng()), static_cast<Uint8>(rng()), 160};
      SDL_Color g{static_cast<Uint8>(rng()), 40, 200, 255};
      for (int round = 0; round < 2; ++round) {
        Background(static_cast<std::uint32_t>(300 + round));
        const SDL_Color second = round == 0 ? c : g;  // flat, then shaded
        std::vector<SDL_Vertex> v{V(k.x0, k.y0, c), V(k.x1, k.y1, second), V(k.x2, k.y2, c)};
        Draw(v, {0, 1, 2}, blend);
        ASSERT_TRUE(SameAsSdl()) << k.what << (round ? " shaded" : " flat")
                                 << (blend == RasterBlend::Blend ? " blended" : " opaque");
        // A fan around the centre: three triangles sharing edges.
        Background(static_cast<std::uint32_t>(400 + round));
        v.push_back(V((k.x0 + k.x1 + k.x2) / 3.0f, (k.y0 + k.y1 + k.y2) / 3.0f, c));
        Draw(v, {3, 0, 1, 3, 1, 2, 3, 2, 0}, blend);
        ASSERT_TRUE(SameAsSdl()) << k.what << " fan" << (round ? " shaded" : " flat")
                                 << (blend == RasterBlend::Blend ? " blended" : " opaque");
      }
    }
  }
}

TEST_F(Raster, MeshesOnAGridMatchSdl) {
  // Few positions and colours, random indices: many neighbouring triangles share vertices and
  // sides, and many pairs look like rectangles to SDL, right or wrong.
  std::mt19937 rng(23);
  const SDL_Color colors[] = {{250, 20, 20, 255}, {20, 250, 20, 140}, {20, 20, 250, 0}};
  for (RasterBlend blend : {RasterBlend::None, RasterBlend::Blend}) {
    for (int round = 0; round < 200; ++round) {
      Background(static_cast<std::uint32_t>(200 + round));
      // Nine distinct grid points: SDL breaks ties between equally long sides its own way, which
      // only a triangle with two vertices in one place can meet.
      std::vector<int> cells(20);
      for (int i = 0; i < 20; ++i) cells[static_cast<size_t>(i)] = i;
      std::shuffle(cells.begin(), cells.end(), rng);
      std::vector<SDL_Vertex> v;
      for (int i = 0; i < 9; ++i)
        v.push_back(V(static_cast<float>(cells[static_cast<size_t>(i)] % 5) * 24.3f - 6.0f,
                      static_cast<float>(cells[static_cast<size_t>(i)] / 5) * 21.6f - 4.0f,
                      colors[rng() % (round % 2 ? 1 : 3)]));
      std::vector<int> idx;
      while (idx.size() < 60) {
        int a = static_cast<int>(rng() % v.size()), b = static_cast<int>(rng() % v.size()),
            c = static_cast<int>(rng() % v.size());
        if (a != b && b != c && a != c) idx.insert(idx.end(), {a, b, c});
      }
      Draw(v, idx, blend);
      ASSERT_TRUE(SameAsSdl()) << "round " << round << (blend == RasterBlend::Blend ? " blended" : " opaque");
    }
  }
}

TEST_F(Raster, QuadsMatchSdlWhateverTheCornerOrder) {
  // Uniform axis-aligned quads become filled rectangles in SDL; gradients, rotated quads and
  // quads split along either diagonal stay triangles. Both must come out the same here.
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> px(-10.0f, kW + 10.0f), py(-10.0f, kH + 10.0f);
  const std::vector<std::vector<int>> layouts = {{0, 1, 2, 0, 2, 3}, {0, 1, 3, 1, 2, 3}, {2, 1, 0, 3, 2, 0},
                                                 {0, 1, 2, 2, 3, 0}, {1, 2, 3, 3, 0, 1}, {0, 2, 1, 0, 3, 2}};
  for (RasterBlend blend : {RasterBlend::None, RasterBlend::Blend}) {
    for (int round = 0; round < 100; ++round) {
      float x0 = px(rng), x1 = px(rng), y0 = py(rng), y1 = py(rng);
      if (round % 7 == 0) x1 = x0 + 0.4f;  // thinner than a pixel
      if (round % 4 == 1) x0 = std::round(x0), y1 = std::round(y1);  // corners on whole pixels
      SDL_Color c{static_cast<Uint8>(rng()), static_cast<Uint8>(rng()), static_cast<Uint8>(rng()),
                  static_cast<Uint8>(round % 3 == 0 ? 255 : rng())};
      SDL_Color c2 = round % 5 == 0 ? SDL_Color{c.r, c.g, static_cast<Uint8>(c.b ^ 1), c.a} : c;
      float skew = round % 6 == 0 ? 3.0f : 0.0f;
      std::vector<SDL_Vertex> v{V(x0, y1, c), V(x1 + skew, y1, c), V(x1, y0, c2), V(x0, y0, c)};
      for (size_t layout = 0; layout < layouts.size(); ++layout) {
        Background(static_cast<std::uint32_t>(100 + round));
        std::vector<int> idx = layouts[layout];
        idx.insert(idx.end(), {0, 1, 2});  // a lone triangle after the quad
        Draw(v, idx, blend);
        ASSERT_TRUE(SameAsSdl()) << "round " << round << " layout " << layout
                                 << (blend == RasterBlend::Blend ? " blended" : " opaque") << " x " << x0 << ".." << x1
                                 << " y " << y0 << ".." << y1 << " skew " << skew;
      }
    }
  }
}

TEST_F(Raster, SharedEdgesAreCoveredExactlyOnce) {
  // A rotated translucent quad and a fan: every pixel inside is blended once, none is missed.
  Background(3);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) OursAt(x, y) = 0xff000000u;
  SDL_Color c{255, 255, 255, 128};
  std::vector<SDL_Vertex> v{V(48, 4, c), V(88, 30, c), V(50, 60, c), V(8, 34, c), V(48, 32, c)};
  std::vector<int> idx{4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0};
  SoftwareRaster::Geometry({ours.data(), kW, kH, kW}, v, idx, RasterBlend::Blend);
  std::uint32_t once = SoftwareRaster::BlendPixel(0x80ffffffu, 0xff000000u);
  int inside = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      std::uint32_t p = OursAt(x, y);
      ASSERT_TRUE(p == 0xff000000u || p == once) << "pixel (" << x << ", " << y << ") blended twice: " << std::hex << p;
      inside += p == once;
    }
  // No holes: every pixel whose centre is inside the outline is covered, none outside it is
  // (a centre exactly on the outline goes either way, by the fill rule).
  auto side = [&](int a, int b, float x, float y) {
    return (v[static_cast<size_t>(b)].position.x - v[static_cast<size_t>(a)].position.x) * (y - v[static_cast<size_t>(a)].position.y) -
           (v[static_cast<size_t>(b)].position.y - v[static_cast<size_t>(a)].position.y) * (x - v[static_cast<size_t>(a)].position.x);
  };
  int strictlyInside = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
      float s0 = side(0, 1, cx, cy), s1 = side(1, 2, cx, cy), s2 = side(2, 3, cx, cy), s3 = side(3, 0, cx, cy);
      if (s0 > 0 && s1 > 0 && s2 > 0 && s3 > 0) {
        ++strictlyInside;
        EXPECT_EQ(OursAt(x, y), once) << "hole at (" << x << ", " << y << ")";
      } else if (s0 < 0 || s1 < 0 || s2 < 0 || s3 < 0) {
        EXPECT_EQ(OursAt(x, y), 0xff000000u) << "drawn outside at (" << x << ", " << y << ")";
      }
    }
  EXPECT_GE(inside, strictlyInside);
  EXPECT_GT(strictlyInside, 1000);
}

TEST_F(Raster, InterpolatesVertexColours) {
  Background(4);
  std::vector<SDL_Vertex> v{V(0, 0, {255, 0, 0, 255}), V(90, 0, {0, 255, 0, 255}), V(0, 60, {0, 0, 255, 255})};
  Draw(v, {0, 1, 2}, RasterBlend::None);
  EXPECT_TRUE(SameAsSdl());
  auto channel = [&](int x, int y, int shift) { return static_cast<int>(OursAt(x, y) >> shift & 255u); };
  EXPECT_GT(channel(1, 1, 16), 240);   // red at its corner
  EXPECT_GT(channel(86, 1, 8), 235);   // green at its corner
  EXPECT_GT(channel(1, 57, 0), 235);   // blue at its corner
  int sum = channel(22, 15, 16) + channel(22, 15, 8) + channel(22, 15, 0);
  EXPECT_GE(sum, 252) << "the weights add up to the whole colour (less up to one per channel truncated)";
  EXPECT_LE(sum, 255);
}

TEST_F(Raster, ClipsAtTheTargetEdgesAndSkipsDegenerateTriangles) {
  Background(5);
  SDL_Color c{10, 200, 30, 200};
  std::vector<SDL_Vertex> v{V(-3000, -2000, c), V(3000, -5, c), V(-20, 4000, c),        // covers everything
                            V(10, 10, c),       V(40, 10, c),   V(70, 10, c),             // a line: nothing
                            V(20, 20, c),       V(20, 20, c),   V(20, 20, c),             // a point: nothing
                            V(NAN, 5, c),       V(30, 30, c),   V(5, 40, c)};             // not a number
  Draw(v, {0, 1, 2}, RasterBlend::Blend);
  EXPECT_TRUE(SameAsSdl());
  std::uint32_t corner = OursAt(kW - 1, kH - 1);
  SoftwareRaster::Geometry({ours.data(), kW, kH, kW}, v, std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11},
                           RasterBlend::Blend);
  EXPECT_EQ(OursAt(kW - 1, kH - 1), corner);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) ASSERT_EQ(OursAt(x, y), SdlAt(x, y)) << "degenerate triangles drew at " << x << "," << y;
  // Indices past the vertices end the drawing instead of reading outside them.
  SoftwareRaster::Geometry({ours.data(), kW, kH, kW}, v, std::vector<int>{3, 4, 99}, RasterBlend::Blend);
  // Coordinates far outside any target still cover it (SDL's own arithmetic overflows there).
  std::vector<SDL_Vertex> huge{V(-1e30f, -1e30f, c), V(1e30f, -5, c), V(-20, 1e30f, c)};
  SoftwareRaster::Geometry({ours.data(), kW, kH, kW}, huge, std::vector<int>{0, 1, 2}, RasterBlend::None);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) ASSERT_EQ(OursAt(x, y), 0xc80ac81eu) << x << "," << y;
}

}  // namespace
}  // namespace engine
