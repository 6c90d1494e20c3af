/*
 * Maps names to texture handles in one process-wide table and keeps a list of makers that generate
 * further textures. CreateFromPixels and Load ask the backend for a texture and register it only
 * on success. AddBuiltins draws the standard shapes and then runs the stored makers, so it is the
 * step to repeat for a new backend.
 */
#include "engine/render/TextureLibrary.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.hpp"
#include "engine/render/RenderSystem.hpp"

namespace engine {
namespace {
// A function-local static is built on first use, so registration during static initialisation
// works in any order.
std::unordered_map<std::string, TextureEntry>& Map() {
  static std::unordered_map<std::string, TextureEntry> map;
  return map;
}
std::vector<std::function<void(RenderBackend&)>>& Makers() {
  static std::vector<std::function<void(RenderBackend&)>> makers;
  return makers;
}

/// A white square of `side` pixels whose alpha is alpha(distance from the centre / radius).
template <class F>
std::vector<std::uint8_t> Disc(int side, F alpha) {
  // Filling with 255 leaves the colour white everywhere; only the alpha bytes are written below.
  std::vector<std::uint8_t> px(static_cast<size_t>(side) * static_cast<size_t>(side) * 4, 255);
  float c = static_cast<float>(side) * 0.5f;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      // Distances run from pixel centres: with side 64 the corner pixel lies 31.5 from the centre
      // on both axes, about 1.39 radii, and gets alpha 0 in both discs.
      float dx = static_cast<float>(x) + 0.5f - c, dy = static_cast<float>(y) + 0.5f - c;
      float a = Mathf::Clamp01(alpha(std::sqrt(dx * dx + dy * dy) / c, c));
      px[(static_cast<size_t>(y) * static_cast<size_t>(side) + static_cast<size_t>(x)) * 4 + 3] =
          static_cast<std::uint8_t>(a * 255.0f + 0.5f);
    }
  return px;
}
}  // namespace

void TextureLibrary::Add(const std::string& name, TextureId texture, RectF uv) { Map()[name] = {texture, uv}; }

TextureId TextureLibrary::CreateFromPixels(RenderBackend& backend, const std::string& name, int width, int height,
                                           std::span<const std::uint8_t> rgba, std::string* error) {
  TextureId id = backend.CreateTexture(width, height, rgba, error);
  // On failure an entry already registered under this name stays as it was.
  if (id) Add(name, id);
  return id;
}

TextureId TextureLibrary::Load(RenderBackend& backend, const std::string& name, const std::string& path,
                               std::string* error) {
  TextureId id = backend.LoadTexture(path, error);
  if (id) Add(name, id);
  return id;
}

// The pointer survives later additions, as unordered_map does not move its elements, but not
// Remove of that name or Clear.
const TextureEntry* TextureLibrary::Find(const std::string& name) {
  auto& map = Map();
  auto it = map.find(name);
  return it == map.end() ? nullptr : &it->second;
}

void TextureLibrary::AddBuiltins(RenderBackend& backend) {
  std::vector<std::uint8_t> white(4 * 4 * 4, 255);
  CreateFromPixels(backend, "white", 4, 4, white);
  constexpr int kSide = 64;
  // One pixel of smooth edge at the texture's own resolution.
  auto circle = Disc(kSide, [](float d, float r) { return (1.0f - d) * r + 0.5f; });
  CreateFromPixels(backend, "circle", kSide, kSide, circle);
  // The square of the remaining distance gives alpha 64 halfway out.
  auto soft = Disc(kSide, [](float d, float) {
    float t = Mathf::Clamp01(1.0f - d);
    return t * t;
  });
  CreateFromPixels(backend, "soft_circle", kSide, kSide, soft);
  // Makers run last, so they can look up or replace the built-ins.
  for (const auto& make : Makers()) make(backend);
}

void TextureLibrary::AddMaker(std::function<void(RenderBackend&)> maker) {
  if (!maker) return;
  // Runs before the move below, which would leave maker without its function. With no backend yet,
  // it waits for AddBuiltins.
  if (RenderSystem* rs = RenderSystem::Instance(); rs && rs->backend()) maker(*rs->backend());
  Makers().push_back(std::move(maker));
}

void TextureLibrary::Remove(const std::string& name) { Map().erase(name); }
void TextureLibrary::Clear() { Map().clear(); }

}  // namespace engine
