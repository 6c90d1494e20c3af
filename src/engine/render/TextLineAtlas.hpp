#pragma once
// One large texture that holds text lines composed from glyphs, packed on shelves. A backend
// that blends lines into its target itself keeps a copy of the texture's pixels; one that only
// copies through SDL (a window, the browser) composes each line in a scratch band of rows and
// sends it up, which spares 8 MB. A new line takes a place on a shelf of about its height; when
// nothing fits, the whole atlas starts over (its generation changes and lines placed before are
// composed again when next drawn). Nothing is allocated after creation.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine {

class TextLineAtlas {
 public:
  static constexpr int kWidth = 2048, kHeight = 1024;
  static constexpr int kScratchRows = 256;  ///< the tallest line an atlas without a copy takes

  TextLineAtlas() = default;
  ~TextLineAtlas() { Destroy(); }
  TextLineAtlas(const TextLineAtlas&) = delete;
  TextLineAtlas& operator=(const TextLineAtlas&) = delete;

  /// Creates the texture on first use, with a copy of its pixels or only a scratch band; false
  /// when the renderer cannot make it.
  bool Ready(SDL_Renderer* renderer, bool keepPixels = true);
  void Destroy();

  /// A free w x h place, its canvas cleared to transparent white; false when the line can never
  /// fit. May start the atlas over.
  bool Place(int w, int h, SDL_Rect& out);
  /// Where the line just placed at `rect` is composed (Pitch() pixels a row).
  std::uint32_t* Canvas(const SDL_Rect& rect) { return keepPixels_ ? PixelsAt(rect.x, rect.y) : pixels_.data(); }
  /// Sends the canvas of the line just placed at `rect` to the texture.
  void Upload(const SDL_Rect& rect);

  /// The texture's pixels at (x, y), or null when no copy is kept.
  const std::uint32_t* KeptPixelsAt(int x, int y) const { return keepPixels_ ? PixelsAt(x, y) : nullptr; }
  static constexpr int Pitch() { return kWidth; }
  SDL_Texture* Texture() const { return texture_; }
  std::uint32_t Generation() const { return generation_; }

 private:
  struct Shelf {
    int y = 0, height = 0, used = 0;
  };
  void StartOver();
  std::uint32_t* PixelsAt(int x, int y) { return pixels_.data() + static_cast<std::ptrdiff_t>(y) * kWidth + x; }
  const std::uint32_t* PixelsAt(int x, int y) const {
    return pixels_.data() + static_cast<std::ptrdiff_t>(y) * kWidth + x;
  }

  SDL_Texture* texture_ = nullptr;
  std::vector<std::uint32_t> pixels_;
  std::vector<Shelf> shelves_;
  int top_ = 0;  // first row below the last shelf
  std::uint32_t generation_ = 1;
  bool keepPixels_ = true;
};

}  // namespace engine
