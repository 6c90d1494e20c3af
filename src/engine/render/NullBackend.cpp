/*
 * Keeps a frame size and a table of texture sizes, with no pixel storage behind either. Textures
 * are checked or decoded like real ones, but only their dimensions stay, under the handle that
 * later looks them up or removes them.
 */
#include "engine/render/NullBackend.hpp"

#include <SDL_image.h>

#include <algorithm>

namespace engine {

NullBackend::NullBackend(int width, int height) { Resize(width, height); }

void NullBackend::Resize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

TextureId NullBackend::CreateTexture(int width, int height, std::span<const std::uint8_t> rgba, std::string* error) {
  // Widening to size_t before multiplying keeps large dimensions from overflowing int. A longer
  // buffer is accepted.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    if (error) *error = "texture needs width, height > 0 and width * height * 4 bytes";
    return {};
  }
  return textures_.Add({static_cast<float>(width), static_cast<float>(height)});
}

TextureId NullBackend::LoadTexture(const std::string& path, std::string* error) {
  SDL_Surface* surface = IMG_Load(path.c_str());
  if (!surface) {
    if (error) *error = "cannot load " + path + ": " + IMG_GetError();
    return {};
  }
  Vector2 size{static_cast<float>(surface->w), static_cast<float>(surface->h)};
  SDL_FreeSurface(surface);
  return textures_.Add(size);
}

void NullBackend::DestroyTexture(TextureId texture) {
  // Receives the removed size, which needs no further release.
  Vector2 gone;
  textures_.Remove(texture, gone);
}

Vector2 NullBackend::TextureSize(TextureId texture) const {
  const Vector2* size = textures_.Get(texture);
  return size ? *size : Vector2{};
}

bool NullBackend::ReadPixels(PixelBuffer& out, std::string* error) {
  out = {};
  if (error) *error = "the null backend keeps no pixels";
  return false;
}

}  // namespace engine
