/*
 * Builds sprites and sprite sheets from RGBA pixels and keeps them by name in one process-wide
 * library. An image becomes a colour texture and a gray copy, and the cells of a sheet share both,
 * differing in name and uv rect. Changes to the library raise its version, so a caller that
 * remembers a lookup can compare versions to learn when to repeat it.
 */
#include "engine/ui/Sprite.hpp"

#include <unordered_map>

#include "engine/render/RenderBackend.hpp"

namespace engine {
namespace {

struct Library {
  std::unordered_map<std::string, Sprite> sprites;
  std::unordered_map<std::string, std::vector<Sprite>> sheets;
  std::string defaultSheet;
  // Clear raises this too instead of resetting it, so an old number does not come back after a
  // clear. Compare for equality, not order, since unsigned values wrap.
  unsigned version = 0;
};

// Made on first use, so it can be called while other static objects are still being set up.
Library& Lib() {
  static Library lib;
  return lib;
}

struct Textures {
  TextureId color, gray;
};

Textures MakeTextures(RenderBackend& backend, int width, int height, std::span<const std::uint8_t> rgba,
                      std::string* error) {
  Textures t;
  t.color = backend.CreateTexture(width, height, rgba, error);
  // Without a colour texture both ids stay empty and no gray copy is made; callers need to test
  // only the colour.
  if (!t.color) return t;
  std::vector<std::uint8_t> gray = GrayscalePixels(rgba);
  t.gray = backend.CreateTexture(width, height, gray, error);
  return t;
}

}  // namespace

const Sprite* Sprite::Resolve() const {
  // A sprite with its own texture never consults the library, even if its name is registered
  // there.
  if (texture) return this;
  if (name.empty()) return nullptr;
  return SpriteLibrary::Find(name);
}

Vector2 Sprite::PixelSize(const RenderBackend& backend) const {
  Vector2 s = backend.TextureSize(texture);
  return {s.x * uv.width, s.y * uv.height};
}

std::vector<std::uint8_t> GrayscalePixels(std::span<const std::uint8_t> rgba) {
  std::vector<std::uint8_t> out(rgba.begin(), rgba.end());
  // Comparing i + 3 avoids the unsigned underflow of size() - 3 on empty input. Alpha bytes and an
  // incomplete last pixel are kept as copied.
  for (size_t i = 0; i + 3 < out.size(); i += 4) {
    // Rec. 601 luma, in integers: 0.299, 0.587, 0.114 scaled by 1024.
    unsigned y = (306u * out[i] + 601u * out[i + 1] + 117u * out[i + 2] + 512u) >> 10;
    // The weights sum to 1024 and 512 rounds to nearest, so white stays 255 and pure red becomes
    // 76.
    auto v = static_cast<std::uint8_t>(y > 255u ? 255u : y);
    out[i] = out[i + 1] = out[i + 2] = v;
  }
  return out;
}

Sprite SpriteLibrary::CreateFromPixels(RenderBackend& backend, const std::string& name, int width, int height,
                                       std::span<const std::uint8_t> rgba, std::string* error) {
  Textures t = MakeTextures(backend, width, height, rgba, error);
  Sprite s{name, t.color, {0.0f, 0.0f, 1.0f, 1.0f}, t.gray};
  // An unnamed sprite is still returned to the caller, just not registered.
  if (s.texture && !name.empty()) Add(s);
  return s;
}

int SpriteLibrary::CreateSheetFromPixels(RenderBackend& backend, const std::string& name, int width, int height,
                                         std::span<const std::uint8_t> rgba, int columns, int rows,
                                         std::string* error) {
  if (columns < 1 || rows < 1) {
    if (error) *error = "sprite sheet " + name + ": needs at least one column and one row";
    return 0;
  }
  Textures t = MakeTextures(backend, width, height, rgba, error);
  if (!t.color) return 0;
  std::vector<Sprite> cells;
  // With 4 columns and 2 rows, w is 0.25 and h is 0.5: cell 1 has its uv corner at (0.25, 0.5) in
  // the top row, cell 5 at (0.25, 0) below it.
  float w = 1.0f / static_cast<float>(columns), h = 1.0f / static_cast<float>(rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      // uv origin is the texture's lower-left corner; the top row comes first.
      RectF uv{static_cast<float>(c) * w, 1.0f - static_cast<float>(r + 1) * h, w, h};
      cells.push_back({name + "_" + std::to_string(cells.size()), t.color, uv, t.gray});
    }
  // Counted before the move below, which gives the cells away.
  int n = static_cast<int>(cells.size());
  AddSheet(name, std::move(cells));
  return n;
}

void SpriteLibrary::Add(const Sprite& sprite) {
  if (sprite.name.empty()) return;
  Lib().sprites[sprite.name] = sprite;
  ++Lib().version;
}

// unordered_map keeps its elements in place as it grows, so the pointer survives adding other
// sprites. Adding the same name again overwrites the sprite it points to, and Clear makes it
// invalid.
const Sprite* SpriteLibrary::Find(const std::string& name) {
  auto& m = Lib().sprites;
  auto it = m.find(name);
  return it == m.end() ? nullptr : &it->second;
}

// Replacing a sheet invalidates pointers to its old cells, though a pointer from FindSheet then
// shows the new list.
void SpriteLibrary::AddSheet(const std::string& name, std::vector<Sprite> sprites) {
  Lib().sheets[name] = std::move(sprites);
  ++Lib().version;
}

const std::vector<Sprite>* SpriteLibrary::FindSheet(const std::string& name) {
  auto& m = Lib().sheets;
  auto it = m.find(name);
  return it == m.end() ? nullptr : &it->second;
}

void SpriteLibrary::SetDefaultSheet(const std::string& name) {
  Lib().defaultSheet = name;
  ++Lib().version;
}
unsigned SpriteLibrary::Version() { return Lib().version; }
const std::string& SpriteLibrary::DefaultSheet() { return Lib().defaultSheet; }

void SpriteLibrary::Clear() {
  Lib().sprites.clear();
  Lib().sheets.clear();
  Lib().defaultSheet.clear();
  ++Lib().version;
}

}  // namespace engine
