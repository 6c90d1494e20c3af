/*
 * Paints the decor images pixel by pixel in memory and passes them to the texture library.
 * Registration only stores a maker; Stripes and Poster run when the library calls it with a render
 * backend. Both build on Put and share the fixed side length.
 */
#include "game/decor/DecorTextures.hpp"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/TextureLibrary.hpp"

namespace game {

namespace {

constexpr int kSide = 64;

using Pixels = std::vector<std::uint8_t>;

// Writes one RGBA pixel from an 0xRRGGBB colour. Rows follow each other at 4 bytes a pixel, so x
// 1, y 2 starts at byte (2 * 64 + 1) * 4 = 516. x and y must lie in [0, kSide).
void Put(Pixels& px, int x, int y, std::uint32_t rgb, std::uint8_t a = 255) {
  const size_t i = (static_cast<size_t>(y) * kSide + static_cast<size_t>(x)) * 4;
  px[i] = static_cast<std::uint8_t>(rgb >> 16);
  px[i + 1] = static_cast<std::uint8_t>(rgb >> 8);
  px[i + 2] = static_cast<std::uint8_t>(rgb);
  px[i + 3] = a;
}

// Stripes at 45 degrees whose period divides the side, so the texture tiles seamlessly.
Pixels Stripes() {
  Pixels px(kSide * kSide * 4);
  // Bands are 16 wide, so two colours repeat every 32 pixels, twice per side. Changing kSide to
  // something other than a multiple of 32 would show a seam.
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) Put(px, x, y, ((x + y) / 16) % 2 ? 0xF2C14E : 0x3A3F47);
  return px;
}

// A flat poster: a sky of its own colour, a sun or moon, and a row of hills.
Pixels Poster(std::uint32_t sky, std::uint32_t sun, std::uint32_t hills, float sunX) {
  Pixels px(kSide * kSide * 4);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const float fx = static_cast<float>(x) / kSide, fy = static_cast<float>(y) / kSide;
      // Painted back to front, later tests overwriting earlier ones: sky, disc, hills, then a
      // 2-pixel frame. The hill line swings between 0.62 and 0.78 of the height.
      std::uint32_t c = sky;
      if (std::hypot(fx - sunX, fy - 0.32f) < 0.13f) c = sun;
      if (fy > 0.7f + 0.08f * std::sin(fx * 9.0f)) c = hills;
      if (x < 2 || y < 2 || x >= kSide - 2 || y >= kSide - 2) c = 0x2A1F17;
      Put(px, x, y, c);
    }
  return px;
}

}  // namespace

void RegisterDecorTextures() {
  // Guards against adding the maker twice, which would create the same named textures again.
  static bool done = false;
  if (done) return;
  done = true;
  engine::TextureLibrary::AddMaker([](engine::RenderBackend& backend) {
    engine::TextureLibrary::CreateFromPixels(backend, "decor_stripes", kSide, kSide, Stripes());
    engine::TextureLibrary::CreateFromPixels(backend, "poster_0", kSide, kSide, Poster(0x6FA8DC, 0xFFE066, 0x5E8C4A, 0.3f));
    engine::TextureLibrary::CreateFromPixels(backend, "poster_1", kSide, kSide, Poster(0xF4A261, 0xFFF3C4, 0x7A5C3E, 0.55f));
    engine::TextureLibrary::CreateFromPixels(backend, "poster_2", kSide, kSide, Poster(0x2B3A5C, 0xE8EEF7, 0x3C4F6B, 0.72f));
  });
}

}  // namespace game
