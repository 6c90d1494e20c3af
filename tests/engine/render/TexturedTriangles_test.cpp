#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/render/TexturedRaster.hpp"

namespace engine {
namespace {

constexpr int kW = 96, kH = 64;

// SDL's software renderer on one surface; the same background in `ours`; a texture both draw
// (held by SDL as the backend creates it, RGBA bytes, and as ARGB texels for us).
struct TexturedRasterVsSdl : ::testing::Test {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  std::vector<std::uint32_t> ours, texels;
  int tw = 0, th = 0;
  std::mt19937 rng{5};

  void SetUp() override {
    surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(renderer);
    ours.resize(kW * kH);
  }
  void TearDown() override {
    if (texture) SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  void MakeTexture(int w, int h) {
    if (texture) SDL_DestroyTexture(texture);
    tw = w, th = h;
    texels.resize(static_cast<size_t>(w * h));
    std::vector<std::uint8_t> rgba(texels.size() * 4);
    for (size_t i = 0; i < texels.size(); ++i) {
      std::uint32_t v = static_cast<std::uint32_t>(rng());
      if (i % 5 == 0) v &= 0x00ffffffu;  // clear
      if (i % 5 == 1) v |= 0xff000000u;  // opaque
      texels[i] = v;
      rgba[i * 4] = static_cast<std::uint8_t>(v >> 16), rgba[i * 4 + 1] = static_cast<std::uint8_t>(v >> 8);
      rgba[i * 4 + 2] = static_cast<std::uint8_t>(v), rgba[i * 4 + 3] = static_cast<std::uint8_t>(v >> 24);
    }
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    SDL_UpdateTexture(texture, nullptr, rgba.data(), w * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  }
  void Background() {
    auto* p = static_cast<std::uint32_t*>(surface->pixels);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) p[y * surface->pitch / 4 + x] = ours[static_cast<size_t>(y * kW + x)] = static_cast<std::uint32_t>(rng());
  }
  // Draws with both; false when the fast path refused the batch (SDL's pixels are then not compared).
  bool Draw(const std::vector<SDL_Vertex>& v, const std::vector<int>& idx) {
    Background();
    SDL_RenderGeometry(renderer, texture, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
    SDL_RenderFlush(renderer);
    return TexturedRaster::Triangles({ours.data(), kW, kH, kW}, {texels.data(), tw, th, tw}, v, idx);
  }
  int Differ() const {
    int n = 0;
    const auto* p = static_cast<const std::uint32_t*>(surface->pixels);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) n += p[y * surface->pitch / 4 + x] != ours[static_cast<size_t>(y * kW + x)];
    return n;
  }
};

SDL_Vertex V(float x, float y, SDL_Color c, float u, float v) { return {{x, y}, c, {u, v}}; }

TEST_F(TexturedRasterVsSdl, UprightImagesMatchSdlPixelForPixel) {
  // Images as the UI submits them (lower-left, upper-left, upper-right, lower-right; split along
  // the rising diagonal): scaled up and down, tiny, thinner than a pixel, half off the target,
  // at fractional positions, white, tinted and translucent.
  std::uniform_real_distribution<float> pos(-20.0f, kW), size(0.2f, 70.0f);
  const SDL_Color colours[] = {{255, 255, 255, 255}, {242, 242, 242, 255}, {92, 240, 255, 128}, {255, 255, 255, 16}};
  int drawn = 0;
  for (int round = 0; round < 160; ++round) {
    MakeTexture(round % 4 == 0 ? 64 : 4 + static_cast<int>(rng() % 40), round % 4 == 0 ? 64 : 4 + static_cast<int>(rng() % 40));
    float x0 = pos(rng), y0 = pos(rng) * kH / kW, w = size(rng), h = round % 9 == 0 ? 0.6f : size(rng);
    if (round % 5 == 0) w = static_cast<float>(tw), h = static_cast<float>(th);  // one texel a pixel
    const SDL_Color c = round % 4 == 3 ? SDL_Color{static_cast<Uint8>(rng()), static_cast<Uint8>(rng()),
                                                   static_cast<Uint8>(rng()), static_cast<Uint8>(rng())}
                                       : colours[round % 4];
    std::vector<SDL_Vertex> v{V(x0, y0 + h, c, 0, 1), V(x0, y0, c, 0, 0), V(x0 + w, y0, c, 1, 0), V(x0 + w, y0 + h, c, 1, 1)};
    ASSERT_TRUE(Draw(v, {0, 1, 2, 0, 2, 3})) << "round " << round;
    ASSERT_EQ(Differ(), 0) << "round " << round << " texture " << tw << "x" << th << " at " << x0 << "," << y0 << " size "
                           << w << "x" << h << " colour " << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a);
    ++drawn;
  }
  EXPECT_EQ(drawn, 160);
}

TEST_F(TexturedRasterVsSdl, OtherLayoutsAndTurnedQuadsMatchSdlOrAreLeftToIt) {
  // Every corner order and turned quads: drawn the same as SDL, or refused where SDL copies the
  // pair as a rectangle. Off-corner texture coordinates and mixed colours are always refused.
  const std::vector<std::vector<int>> layouts = {{0, 1, 2, 0, 2, 3}, {0, 1, 3, 1, 2, 3}, {2, 1, 0, 3, 2, 0},
                                                 {0, 1, 2, 2, 3, 0}, {1, 2, 3, 3, 0, 1}, {0, 2, 1, 0, 3, 2}};
  std::uniform_real_distribution<float> pos(0.0f, 60.0f), turn(-0.6f, 0.6f);
  int refused = 0, drawn = 0;
  for (int round = 0; round < 40; ++round) {
    MakeTexture(8 + static_cast<int>(rng() % 30), 8 + static_cast<int>(rng() % 30));
    const SDL_Color c{200, 180, 255, static_cast<Uint8>(round % 2 ? 255 : 100)};
    float x0 = pos(rng), y0 = pos(rng) * 0.5f, w = 5 + pos(rng) * 0.5f, h = 5 + pos(rng) * 0.4f;
    float a = round % 3 == 0 ? turn(rng) : 0.0f, cs = std::cos(a), sn = std::sin(a);
    auto at = [&](float dx, float dy, float u, float v) { return V(x0 + dx * cs - dy * sn, y0 + dx * sn + dy * cs, c, u, v); };
    std::vector<SDL_Vertex> v{at(0, h, 0, 1), at(0, 0, 0, 0), at(w, 0, 1, 0), at(w, h, 1, 1)};
    for (size_t layout = 0; layout < layouts.size(); ++layout) {
      if (Draw(v, layouts[layout])) {
        ++drawn;
        ASSERT_EQ(Differ(), 0) << "round " << round << " layout " << layout << " turn " << a;
      } else {
        ++refused;
      }
    }
  }
  EXPECT_GT(drawn, 100);
  EXPECT_GT(refused, 10);  // the top-left to bottom-right splits of upright quads
  MakeTexture(16, 16);
  const SDL_Color white{255, 255, 255, 255};
  EXPECT_FALSE(Draw({V(5, 30, white, 0, 1), V(5, 5, white, 0, 0), V(30, 5, white, 0.5f, 0)}, {0, 1, 2}));
  EXPECT_FALSE(Draw({V(5, 30, white, 0, 1), V(5, 5, {255, 0, 0, 255}, 0, 0), V(30, 5, white, 1, 0)}, {0, 1, 2}));
  EXPECT_FALSE(Draw({V(5, 30, white, 0, 1), V(5, 5, white, 0, 0), V(30, 5, white, 1, 0)}, {0, 1, 7}));
}

}  // namespace
}  // namespace engine
