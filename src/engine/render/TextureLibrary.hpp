#pragma once
// Textures by name for world sprites and particles. The backend owns the textures; the library
// only maps names to handles (and a uv part), so an entry kept after its backend is gone reads as
// stale and draws nothing. The built-in generated textures are remade for each new backend:
//   "white"        a plain white square
//   "circle"       a white disc with a smooth edge
//   "soft_circle"  a white disc fading from the centre (glows, smoke)
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "engine/render/RectF.hpp"
#include "engine/render/TextureId.hpp"

namespace engine {

class RenderBackend;

struct TextureEntry {
  TextureId texture;
  RectF uv{0.0f, 0.0f, 1.0f, 1.0f};
};

class TextureLibrary {
 public:
  /// Registers (or replaces) a name.
  static void Add(const std::string& name, TextureId texture, RectF uv = {0, 0, 1, 1});
  /// Makes a texture from RGBA pixels (rows from the top) and registers it. Empty handle, with a
  /// message, on bad pixels.
  static TextureId CreateFromPixels(RenderBackend& backend, const std::string& name, int width, int height,
                                    std::span<const std::uint8_t> rgba, std::string* error = nullptr);
  /// Loads an image file and registers it.
  static TextureId Load(RenderBackend& backend, const std::string& name, const std::string& path,
                        std::string* error = nullptr);
  /// Null when the name is unknown.
  static const TextureEntry* Find(const std::string& name);
  /// (Re)creates the built-in textures on this backend, then runs every added maker on it.
  static void AddBuiltins(RenderBackend& backend);
  /// A maker of generated textures (a game's icons): it runs on every backend that gets the
  /// built-ins from now on, and at once on the current render system's backend.
  static void AddMaker(std::function<void(RenderBackend&)> maker);
  static void Remove(const std::string& name);
  /// Forgets every name (does not destroy textures).
  static void Clear();
};

}  // namespace engine
