#pragma once
// One large texture that holds text lines composed from glyphs, packed on shelves, with a copy
// of its pixels kept for the backend's own turned copies. A new line takes a place on a shelf of
// about its height; when nothing fits, the whole atlas starts over (its generation changes and
// lines placed before are composed again when next drawn). Nothing is allocated after creation.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine {

class TextLineAtlas {
 public:
  static constexpr int kWidth = 2048, kHeight = 1024;

  TextLineAtlas() = default;
  ~TextLineAtlas() { Destroy(); }
  TextLineAtlas(const TextLineAtlas&) = delete;
  TextLineAtlas& operator=(const TextLineAtlas&) = delete;

  /// Creates the texture on first use; false when the renderer cannot make it.
  bool Ready(SDL_Renderer* renderer);
  void Destroy();

  /// A free w x h place, cleared to transparent white; false when the line can never fit. May
  /// start the atlas over.
  bool Place(int w, int h, SDL_Rect& out);
  /// Sends the pixels of `rect` to the texture.
  void Upload(const SDL_Rect& rect);

  std::uint32_t* PixelsAt(int x, int y) { return pixels_.data() + static_cast<std::ptrdiff_t>(y) * kWidth + x; }
  static constexpr int Pitch() { return kWidth; }
  SDL_Texture* Texture() const { return texture_; }
  std::uint32_t Generation() const { return generation_; }

 private:
  struct Shelf {
    int y = 0, height = 0, used = 0;
  };
  void StartOver();

  SDL_Texture* texture_ = nullptr;
  std::vector<std::uint32_t> pixels_;
  std::vector<Shelf> shelves_;
  int top_ = 0;  // first row below the last shelf
  std::uint32_t generation_ = 1;
};

}  // namespace engine
