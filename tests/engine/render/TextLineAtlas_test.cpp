// The line atlas with and without a copy of its pixels: lines sent up from the scratch band land
// in the texture as lines composed in place do.
#include "engine/render/TextLineAtlas.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace engine {
namespace {

/// Two lines placed, patterned through their canvas, sent up and copied to a 256 x 128 target.
std::vector<std::uint32_t> DrawTwoLines(bool keepPixels, bool& tallRefused) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 256, 128, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  std::vector<std::uint32_t> out;
  {
    TextLineAtlas atlas;
    EXPECT_TRUE(atlas.Ready(renderer, keepPixels));
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    int x = 0;
    for (auto [w, h, seed] : {std::array{40, 30, 1}, std::array{90, 17, 2}}) {
      SDL_Rect place;
      EXPECT_TRUE(atlas.Place(w, h, place));
      std::uint32_t* canvas = atlas.Canvas(place);
      for (int y = 0; y < h; ++y)
        for (int c = 0; c < w; ++c)
          canvas[y * TextLineAtlas::Pitch() + c] |= static_cast<std::uint32_t>((c * 7 + y * 13 + seed * 50) & 255) << 24;
      atlas.Upload(place);
      SDL_Rect dst{x, 10, w, h};
      SDL_RenderCopy(renderer, atlas.Texture(), &place, &dst);
      x += w + 5;
      EXPECT_EQ(atlas.KeptPixelsAt(place.x, place.y) != nullptr, keepPixels);
    }
    SDL_Rect tall;
    tallRefused = !atlas.Place(10, TextLineAtlas::kScratchRows + 1, tall);
    SDL_RenderPresent(renderer);
    const auto* px = static_cast<const std::uint32_t*>(target->pixels);
    out.assign(px, px + target->w * target->h);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
  return out;
}

TEST(TextLineAtlas, LinesSentFromTheScratchBandLookAsLinesComposedInPlace) {
  bool keptRefusesTall = true, scratchRefusesTall = false;
  std::vector<std::uint32_t> kept = DrawTwoLines(true, keptRefusesTall);
  std::vector<std::uint32_t> scratch = DrawTwoLines(false, scratchRefusesTall);
  EXPECT_EQ(kept, scratch);
  int lit = 0;
  for (std::uint32_t p : kept) lit += (p & 0xFFFFFFu) != 0;
  EXPECT_GT(lit, 40 * 30);
  EXPECT_FALSE(keptRefusesTall) << "a copy of the whole atlas takes tall lines";
  EXPECT_TRUE(scratchRefusesTall) << "taller than the scratch band: drawn whole by SDL_ttf instead";
}

}  // namespace
}  // namespace engine
