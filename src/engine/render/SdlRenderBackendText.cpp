// Text lines of the SDL backends: rasterised white by SDL_ttf, cached, tinted by colour mod.
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/SdlRenderBackend.hpp"
#include "engine/render/TexturedRaster.hpp"

namespace engine {
namespace {

constexpr int kMaxLineSide = 8192;  // pixels; longer lines are not drawn

/// Alpha of `src` (any format) box-blurred twice with `radius`, into a new white ARGB surface
/// grown by 2 * radius each way. Frees `src`.
SDL_Surface* BlurredCopy(SDL_Surface* src, int radius) {
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(src);
  if (!argb) return nullptr;
  int w = argb->w + 2 * radius, h = argb->h + 2 * radius;
  std::vector<float> a(static_cast<size_t>(w) * static_cast<size_t>(h), 0.0f), tmp(a.size());
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                             static_cast<size_t>(y) * static_cast<size_t>(argb->pitch));
    for (int x = 0; x < argb->w; ++x)
      a[static_cast<size_t>(y + radius) * static_cast<size_t>(w) + static_cast<size_t>(x + radius)] =
          static_cast<float>(row[x] >> 24);
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);

  float norm = 1.0f / static_cast<float>(2 * radius + 1);
  auto pass = [&](const std::vector<float>& in, std::vector<float>& out, bool horizontal) {
    int len = horizontal ? w : h, lines = horizontal ? h : w;
    for (int l = 0; l < lines; ++l) {
      auto at = [&](int i) -> size_t {
        return horizontal ? static_cast<size_t>(l) * static_cast<size_t>(w) + static_cast<size_t>(i)
                          : static_cast<size_t>(i) * static_cast<size_t>(w) + static_cast<size_t>(l);
      };
      float sum = 0.0f;
      for (int i = -radius; i <= radius; ++i) sum += (i >= 0 && i < len) ? in[at(i)] : 0.0f;
      for (int i = 0; i < len; ++i) {
        out[at(i)] = sum * norm;
        int add = i + radius + 1, drop = i - radius;
        if (add < len) sum += in[at(add)];
        if (drop >= 0) sum -= in[at(drop)];
      }
    }
  };
  for (int iteration = 0; iteration < 2; ++iteration) {
    pass(a, tmp, true);
    pass(tmp, a, false);
  }

  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  SDL_LockSurface(out);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out->pixels) +
                                                 static_cast<size_t>(y) * static_cast<size_t>(out->pitch));
    for (int x = 0; x < w; ++x) {
      float v = std::min(255.0f, a[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]);
      row[x] = (static_cast<std::uint32_t>(v + 0.5f) << 24) | 0x00FFFFFFu;
    }
  }
  SDL_UnlockSurface(out);
  return out;
}

}  // namespace

const TextTextureCache::Entry* SdlRenderBackend::TextTexture(std::string_view line, const TextFormat& format,
                                                             TextLayerKind kind, int effect) {
  TextKey key{line, format.fontSet, format.bold, TextPixelSize(format), kind, effect};
  const auto* hit = textCache_.Find(key);
  if (hit && (!hit->inAtlas || hit->atlasGeneration == atlas_.Generation())) return hit;
  if (kind != TextLayerKind::Blur) {
    Glyphs().Request(key.fontSet, key.bold, key.pixelSize, effect, line);
    if (const auto* composed = ComposedText(key)) return composed;
  }

  TTF_Font* font = FontFor(format, kind == TextLayerKind::Outline ? effect : 0);
  if (!font || !renderer_) return nullptr;
  cLine_.assign(line);
  // A runaway label (a huge size times a long string) must not ask for gigabytes of surface. The
  // width is the layout's, already measured and cached; an outline or blur adds its own each side.
  int w = static_cast<int>(LineWidth(line, format)) + 2 * effect, h = TTF_FontHeight(font);
  bool fits = w <= kMaxLineSide && h <= kMaxLineSide;
  SDL_Surface* surface = fits ? TTF_RenderUTF8_Blended(font, cLine_.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
  if (!fits) SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "text: a line of %d x %d pixels is not drawn", w, h);
  if (surface && kind == TextLayerKind::Blur) surface = BlurredCopy(surface, effect);
  TextTextureCache::Entry entry;
  if (surface) {
    entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    entry.width = surface->w;
    entry.height = surface->h;
    if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    // Turned copies are drawn from these pixels when the backend draws into its target itself.
    if (entry.texture && raster_.pixels) {
      if (surface->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(surface)) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        surface = argb;
      }
      entry.pixels = surface;
    } else {
      SDL_FreeSurface(surface);
    }
  }
  // A failed line is cached too (without a texture), so it is not retried every frame.
  return textCache_.Insert(key, entry);
}

const TextTextureCache::Entry* SdlRenderBackend::ComposedText(const TextKey& key) {
  int w = 0, h = 0;
  SDL_Rect place;
  if (!Glyphs().Layout(key.fontSet, key.bold, key.pixelSize, key.effect, key.text, w, h) || !atlas_.Ready(renderer_, raster_.pixels != nullptr) ||
      !atlas_.Place(w, h, place))
    return nullptr;
  Glyphs().Compose(atlas_.Canvas(place), TextLineAtlas::Pitch(), w, h);
  atlas_.Upload(place);
  TextTextureCache::Entry entry;
  entry.texture = atlas_.Texture();
  entry.width = w;
  entry.height = h;
  entry.inAtlas = true;
  entry.atlasX = place.x;
  entry.atlasY = place.y;
  entry.atlasGeneration = atlas_.Generation();
  return textCache_.Insert(key, entry);
}

void SdlRenderBackend::DrawTextTexture(const TextTextureCache::Entry& entry, Vector2 origin, Vector2 offset,
                                       float rotation, const Color& color) {
  Rgba8 c = ToRgba8(color);
  if (!entry.texture || c.a == 0) return;
  // A plain copy with colour mod: text is never scaled, and SDL's software renderer blits copies
  // far faster than it rasterises textured triangles. SDL records the mod with each copy, so one
  // texture can be drawn in several colours in a frame.
  Flush();  // keeps the order with geometry drawn before it
  SDL_SetTextureColorMod(entry.texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(entry.texture, c.a);
  // The entry's texels: its own texture, or its place in the shared atlas.
  const SDL_Rect atlasPlace{entry.atlasX, entry.atlasY, entry.width, entry.height};
  const SDL_Rect* src = entry.inAtlas ? &atlasPlace : nullptr;
  RasterTexture texels;
  if (entry.inAtlas) texels = {atlas_.KeptPixelsAt(entry.atlasX, entry.atlasY), entry.width, entry.height, TextLineAtlas::Pitch()};
  else if (entry.pixels)
    texels = {static_cast<const std::uint32_t*>(entry.pixels->pixels), entry.pixels->w, entry.pixels->h,
              entry.pixels->pitch / 4};
  if (rotation == 0.0f) {
    Vector2 at = origin + offset;
    SDL_Rect dst{static_cast<int>(std::lround(at.x)), height_ - static_cast<int>(std::lround(at.y)) - entry.height,
                 entry.width, entry.height};
    if (entry.inAtlas && raster_.pixels && texels.pixels) {
      // The atlas is drawn in many colours a frame; SDL's blitter re-maps (and allocates) each
      // time a copy's mod changes, so these texels are blended here, with its arithmetic.
      FlushSdlQueue();
      TexturedRaster::Blit(raster_, texels, dst.x, dst.y, {c.r, c.g, c.b, c.a});
    } else {
      SDL_RenderCopy(renderer_, entry.texture, src, &dst);
    }
  } else {
    // Turned about its own bottom-left corner; SDL's angle runs clockwise in its y-down space.
    Vector2 at = origin + RotateOffset(offset, rotation);
    float h = static_cast<float>(entry.height);
    SDL_FRect dst{at.x, static_cast<float>(height_) - at.y - h, static_cast<float>(entry.width), h};
    if (raster_.pixels && texels.pixels) {
      // SDL's software renderer turns a copy through temporary surfaces; this samples the text's
      // pixels in place. As SDL does: the box at whole pixels, nearest texels (text textures
      // scale nearest), picked half a texel up and left of each pixel centre.
      FlushSdlQueue();
      float x = std::trunc(dst.x), y = std::trunc(dst.y);
      TexturedRaster::Quad(raster_, texels,
                           TexturePlacement::Turned(x, y, x, y + h, -rotation).ShiftedTexels(0.5f, 0.5f),
                           {c.r, c.g, c.b, c.a}, RasterFilter::Nearest);
    } else {
      SDL_FPoint corner{0.0f, h};
      SDL_RenderCopyExF(renderer_, entry.texture, src, &dst, -rotation, &corner, SDL_FLIP_NONE);
    }
  }
  ++submissions_;
}

void SdlRenderBackend::DrawTextLine(std::string_view line, Vector2 origin, const TextFormat& format,
                                    TextLayer layer) {
  // Whole pixels keep glyph edges crisp.
  origin = {std::round(origin.x), std::round(origin.y)};
  const TextTextureCache::Entry* fill = TextTexture(line, format, TextLayerKind::Fill, 0);
  if (!fill || !fill->texture) return;
  if (layer == TextLayer::Fill) {
    DrawTextTexture(*fill, origin, {}, format.rotation, format.color);
    return;
  }
  // Effects are centred on the fill, whose size is copied now: the next lookup may evict it.
  Vector2 fillSize{static_cast<float>(fill->width), static_cast<float>(fill->height)};
  int e = TextEffectPixels(format);
  Color color = format.effectColor;
  color.a *= format.color.a;
  auto centred = [&](const TextTextureCache::Entry& effect, Vector2 offset) {
    Vector2 grow{(fillSize.x - static_cast<float>(effect.width)) * 0.5f,
                 (fillSize.y - static_cast<float>(effect.height)) * 0.5f};
    DrawTextTexture(effect, origin, Vector2{std::round(grow.x), std::round(grow.y)} + offset, format.rotation, color);
  };
  switch (format.style) {
    case TextStyle::Plain:
      return;
    case TextStyle::Outline:
      if (const auto* o = TextTexture(line, format, TextLayerKind::Outline, e)) centred(*o, {});
      return;
    case TextStyle::DropOutline:
      // The outline, extended downwards by its own thickness.
      if (const auto* o = TextTexture(line, format, TextLayerKind::Outline, e)) {
        TextTextureCache::Entry copy = *o;
        int half = std::max(1, e / 2);
        for (int dy : {e, half, 0}) centred(copy, {0.0f, static_cast<float>(-dy)});
      }
      return;
    case TextStyle::Shadow: {
      int blur = std::max(1, TextPixelSize(format) / 16);
      if (const auto* s = TextTexture(line, format, TextLayerKind::Blur, blur))
        centred(*s, {static_cast<float>(e), static_cast<float>(-e)});
      return;
    }
  }
}

}  // namespace engine
