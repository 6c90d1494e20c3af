#pragma once
// A sprite is a part of a texture, optionally with a grey copy for the grayscale UI material.
// Sprites are named in a process-wide library so that files can refer to them by name; sheets
// (ordered lists of sprites) serve the <sprite=N> icons of labels.
//
// The backend owns the textures; a sprite only holds handles, so a sprite kept after its backend
// is gone reads as stale and draws nothing.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/render/RectF.hpp"
#include "engine/render/TextureId.hpp"

namespace engine {

class RenderBackend;

struct Sprite {
  /// Library name. A sprite with a name and no texture is looked up in the library when drawn.
  std::string name;
  TextureId texture;
  RectF uv{0.0f, 0.0f, 1.0f, 1.0f};
  /// Same layout as `texture`, in grey; empty when none was made.
  TextureId grayTexture;

  /// The sprite itself when it has a texture, else the library's sprite of its name, else null.
  const Sprite* Resolve() const;
  /// Pixel size of the uv part; (0, 0) when the texture is stale or missing.
  Vector2 PixelSize(const RenderBackend& backend) const;
};

/// RGBA pixels (rows from the top) with every colour replaced by its luminance, alpha kept.
std::vector<std::uint8_t> GrayscalePixels(std::span<const std::uint8_t> rgba);

class SpriteLibrary {
 public:
  /// Makes a texture and its grey copy from RGBA pixels and registers the sprite under name
  /// (replacing one of the same name). Returns the sprite; its texture is empty, with a message,
  /// on bad pixels.
  static Sprite CreateFromPixels(RenderBackend& backend, const std::string& name, int width, int height,
                                 std::span<const std::uint8_t> rgba, std::string* error = nullptr);
  /// Cuts a texture made from pixels into `columns` x `rows` equal cells and registers them, in
  /// reading order (left to right, top row first), as the sheet `name`. Returns the cell count.
  static int CreateSheetFromPixels(RenderBackend& backend, const std::string& name, int width, int height,
                                   std::span<const std::uint8_t> rgba, int columns, int rows,
                                   std::string* error = nullptr);

  static void Add(const Sprite& sprite);
  static const Sprite* Find(const std::string& name);
  static void AddSheet(const std::string& name, std::vector<Sprite> sprites);
  static const std::vector<Sprite>* FindSheet(const std::string& name);
  /// The sheet labels use when they name none.
  static void SetDefaultSheet(const std::string& name);
  static const std::string& DefaultSheet();
  /// Forgets every sprite and sheet (does not destroy textures).
  static void Clear();
  /// Changes whenever a sprite or sheet is added or the library is cleared (for caches).
  static unsigned Version();
};

}  // namespace engine
