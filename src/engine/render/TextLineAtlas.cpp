/*
 * Hands out rectangles in one large SDL texture, filling horizontal shelves from left to right and
 * stacking new shelves downward. Ready must succeed before Place can give a rectangle; the caller
 * then composes into Canvas and calls Upload. With only a scratch band, all lines share the same
 * canvas, so Upload has to come before the next Place.
 */
#include "engine/render/TextLineAtlas.hpp"

#include <algorithm>

namespace engine {

bool TextLineAtlas::Ready(SDL_Renderer* renderer, bool keepPixels) {
  if (texture_) return true;
  if (!renderer) return false;
  texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kWidth, kHeight);
  if (!texture_) return false;
  // As the per-line textures: blended, and sampled nearest when a line is drawn at whole pixels.
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  keepPixels_ = keepPixels;
  pixels_.assign(static_cast<std::size_t>(kWidth) * (keepPixels ? kHeight : kScratchRows), 0x00FFFFFFu);
  // Place opens shelves at least two rows high, so this capacity is enough for a full atlas.
  shelves_.reserve(kHeight);
  StartOver();
  return true;
}

void TextLineAtlas::Destroy() {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  pixels_ = {};
  shelves_ = {};
  top_ = 0;
  ++generation_;
}

void TextLineAtlas::StartOver() {
  shelves_.clear();
  top_ = 0;
  ++generation_;
}

bool TextLineAtlas::Place(int w, int h, SDL_Rect& out) {
  if (!texture_ || w <= 0 || h <= 0 || w > kWidth || h > (keepPixels_ ? kHeight : kScratchRows)) return false;
  // A gap of one pixel keeps a turned line's filtering from reading its neighbour.
  int gw = std::min(kWidth, w + 1), gh = std::min(kHeight, h + 1);
  // The second attempt finds an emptied atlas, where a size that passed the check above fits.
  for (int attempt = 0; attempt < 2; ++attempt) {
    Shelf* best = nullptr;
    // Takes the lowest suitable shelf: gh 21 accepts heights 21 to 28.
    for (Shelf& s : shelves_)
      if (s.height >= gh && s.height <= gh + gh / 4 + 2 && kWidth - s.used >= gw && (!best || s.height < best->height))
        best = &s;
    if (!best && kHeight - top_ >= gh) {
      shelves_.push_back({top_, gh, 0});
      top_ += gh;
      best = &shelves_.back();
    }
    if (best) {
      out = {best->used, best->y, w, h};
      best->used += gw;
      std::uint32_t* canvas = Canvas(out);
      for (int y = 0; y < h; ++y) std::fill_n(canvas + static_cast<std::ptrdiff_t>(y) * kWidth, w, 0x00FFFFFFu);
      return true;
    }
    StartOver();
  }
  return false;
}

void TextLineAtlas::Upload(const SDL_Rect& rect) {
  if (texture_) SDL_UpdateTexture(texture_, &rect, Canvas(rect), kWidth * 4);
}

}  // namespace engine
