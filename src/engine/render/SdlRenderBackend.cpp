#include "engine/render/SdlRenderBackend.hpp"

#include <SDL_image.h>

#include <algorithm>

namespace engine {
namespace {

constexpr size_t kMaxBatchVertices = 1u << 16;
constexpr int kMaxTextureSide = 16384;
constexpr double kGlyphWorkSeconds = 0.004;

// SDL's software rasteriser truncates vertex positions to whole pixels; `bias` 0.5 turns that
// into rounding, so software frames match accelerated ones to within half a pixel.
SDL_Vertex ToSdl(const Vertex& v, float height, float bias) {
  return {{v.position.x + bias, height - v.position.y + bias},
          {v.color.r, v.color.g, v.color.b, v.color.a},
          {v.uv.x, 1.0f - v.uv.y}};
}

// The software renderer samples a texture side of fewer than 4 texels as if it had one; such
// textures are stored with each texel repeated, which samples the same.
constexpr int kMinSoftwareSide = 4;

std::vector<std::uint8_t> Replicate(const std::uint8_t* rgba, int w, int h, int fx, int fy) {
  std::vector<std::uint8_t> out(static_cast<size_t>(w * fx) * static_cast<size_t>(h * fy) * 4);
  for (int y = 0; y < h * fy; ++y)
    for (int x = 0; x < w * fx; ++x)
      for (int c = 0; c < 4; ++c)
        out[(static_cast<size_t>(y) * static_cast<size_t>(w * fx) + static_cast<size_t>(x)) * 4 + static_cast<size_t>(c)] =
            rgba[(static_cast<size_t>(y / fy) * static_cast<size_t>(w) + static_cast<size_t>(x / fx)) * 4 +
                 static_cast<size_t>(c)];
  return out;
}

}  // namespace

SdlRenderBackend::~SdlRenderBackend() { Shutdown(); }

void SdlRenderBackend::Attach(SDL_Renderer* renderer) {
  renderer_ = renderer;
  // A batch flushes at kMaxBatchVertices; room for the largest one, so a busier frame than any
  // before (a burst of effects in play) does not grow them.
  batchVertices_.reserve(kMaxBatchVertices + 4096);
  batchIndices_.reserve(3 * (kMaxBatchVertices + 4096));
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  RefreshSize();
}

void SdlRenderBackend::Shutdown() {
  batchVertices_.clear();
  batchIndices_.clear();
  batchTexture_ = nullptr;
  batchTexels_ = {};
  textCache_.Clear();
  atlas_.Destroy();
  textures_.ForEach([](Texture& t) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    t = {};
  });
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  raster_ = {};
}

void SdlRenderBackend::UseDirectRaster(SDL_Surface* surface) {
  raster_ = {};
  if (!surface || !software_ || surface->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(surface) ||
      !SoftwareRaster::BlendMatchesSdl())
    return;
  raster_ = {static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch / 4};
}

void SdlRenderBackend::FlushSdlQueue() {
  if (renderer_) SDL_RenderFlush(renderer_);
}

void SdlRenderBackend::RefreshSize() {
  int w = 0, h = 0;
  if (renderer_ && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) {
    width_ = w;
    height_ = h;
  }
}

// ---- frame ----

void SdlRenderBackend::BeginFrame(const Color& clear) {
  if (!renderer_) return;
  batchVertices_.clear();
  batchIndices_.clear();
  submissions_ = 0;
  RefreshSize();
  Rgba8 c = ToRgba8(clear);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
}

void SdlRenderBackend::BeginFrame(const Color& top, const Color& bottom) {
  if (raster_.pixels && renderer_) {
    // Every row is written, so there is nothing to clear first.
    batchVertices_.clear();
    batchIndices_.clear();
    submissions_ = 0;
    RefreshSize();
    FlushSdlQueue();
    Rgba8 last{};
    std::uint32_t argb = 0;
    for (int row = 0; row < raster_.height; ++row) {
      float t = raster_.height > 1 ? static_cast<float>(row) / static_cast<float>(raster_.height - 1) : 0.0f;
      Rgba8 c = ToRgba8(Color::LerpUnclamped(top, bottom, t));
      if (row == 0 || !(c == last))
        argb = std::uint32_t{c.a} << 24 | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
      last = c;
      SoftwareRaster::Fill(raster_.pixels + static_cast<std::ptrdiff_t>(row) * raster_.pitch, raster_.width, argb);
    }
    return;
  }
  BeginFrame(bottom);
  if (!renderer_) return;
  if (software_) {
    // One filled rectangle per run of rows of equal colour: the software rasteriser interpolates
    // vertex colours per pixel, which costs more than the rest of a typical frame.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    Rgba8 run{};
    int runStart = 0;
    for (int row = 0; row <= height_; ++row) {
      Rgba8 c{};
      if (row < height_) {
        float t = height_ > 1 ? static_cast<float>(row) / static_cast<float>(height_ - 1) : 0.0f;  // 0 at the top
        c = ToRgba8(Color::LerpUnclamped(top, bottom, t));
      }
      if (row == height_ || (row > 0 && !(c == run))) {
        SDL_Rect band{0, runStart, width_, row - runStart};
        SDL_SetRenderDrawColor(renderer_, run.r, run.g, run.b, run.a);
        SDL_RenderFillRect(renderer_, &band);
        runStart = row;
      }
      run = c;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return;
  }
  float w = static_cast<float>(width_), h = static_cast<float>(height_);
  Rgba8 t = ToRgba8(top), b = ToRgba8(bottom);
  quad_.Clear();
  quad_.vertices = {{{0, 0}, b, {}}, {{w, 0}, b, {}}, {{w, h}, t, {}}, {{0, h}, t, {}}};
  quad_.indices = {0, 1, 2, 0, 2, 3};
  Submit(quad_, nullptr);
}

void SdlRenderBackend::EndFrame() {
  if (!renderer_) return;
  Flush();
  if (raster_.pixels) FlushSdlQueue();
  Present();
  // Glyphs asked for by this frame's text, a little at a time, so a new strike costs no hitch (a
  // quarter of a 60 Hz frame and one strike: a splash or menu frame stays well inside 1/60 s).
  if (Glyphs().Pending()) Glyphs().Work(kGlyphWorkSeconds);
}

// ---- geometry ----

void SdlRenderBackend::DrawMesh(const Mesh& mesh, TextureId texture) {
  if (!texture) {
    Submit(mesh, nullptr);
    return;
  }
  Texture* t = textures_.Get(texture);
  if (t && t->texture) Submit(mesh, t->texture, t);
}

void SdlRenderBackend::Submit(const Mesh& mesh, SDL_Texture* texture, const Texture* entry) {
  if (!renderer_ || mesh.indices.empty()) return;
  // SDL's software renderer blends each triangle through a temporary surface of its bounding
  // box; opaque untextured geometry is far cheaper drawn without blending, so it gets batches of
  // its own there. Accelerated renderers blend everything in one batch.
  bool opaque = false;
  if (software_ && !texture) {
    opaque = true;
    for (const Vertex& v : mesh.vertices)
      if (v.color.a != 255) {
        opaque = false;
        break;
      }
  }
  if (texture != batchTexture_ || opaque != batchOpaque_) {
    Flush();
    batchTexture_ = texture;
    batchOpaque_ = opaque;
    batchTexels_ = {};
    if (entry && !entry->texels.empty())
      batchTexels_ = {entry->texels.data(), entry->texelWidth, entry->texelHeight, entry->texelWidth};
  }
  int base = static_cast<int>(batchVertices_.size());
  float h = static_cast<float>(height_), bias = software_ ? 0.5f : 0.0f;
  for (const Vertex& v : mesh.vertices) batchVertices_.push_back(ToSdl(v, h, bias));
  int count = static_cast<int>(mesh.vertices.size());
  for (int i : mesh.indices)
    if (i >= 0 && i < count) batchIndices_.push_back(base + i);
  // A bad index would make SDL reject the whole batch; drop the triangle tail it broke instead.
  batchIndices_.resize(batchIndices_.size() - batchIndices_.size() % 3);
  if (batchVertices_.size() >= kMaxBatchVertices) Flush();
}

void SdlRenderBackend::Flush() {
  if (!batchIndices_.empty() && raster_.pixels && batchTexture_ && batchTexels_.pixels) {
    // SDL would blit these triangle by triangle through its generic per-pixel blitter.
    FlushSdlQueue();
    if (TexturedRaster::Triangles(raster_, batchTexels_, batchVertices_, batchIndices_)) {
      ++submissions_;
      batchVertices_.clear();
      batchIndices_.clear();
      return;
    }
  }
  if (!batchIndices_.empty() && raster_.pixels && !batchTexture_) {
    // The same batches SDL would get, drawn as SDL draws them, without its temporary surface
    // per blended triangle.
    FlushSdlQueue();
    SoftwareRaster::Geometry(raster_, batchVertices_, batchIndices_, batchOpaque_ ? RasterBlend::None : RasterBlend::Blend);
    ++submissions_;
  } else if (!batchIndices_.empty()) {
    if (batchOpaque_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer_, batchTexture_, batchVertices_.data(), static_cast<int>(batchVertices_.size()),
                       batchIndices_.data(), static_cast<int>(batchIndices_.size()));
    if (batchOpaque_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    ++submissions_;
  }
  batchVertices_.clear();
  batchIndices_.clear();
}

// ---- textures ----

TextureId SdlRenderBackend::AddTexture(SDL_Texture* texture, int width, int height, std::string* error) {
  if (!texture) {
    if (error) *error = std::string("cannot create texture: ") + SDL_GetError();
    return {};
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  Texture entry;
  entry.texture = texture, entry.width = width, entry.height = height;
  return textures_.Add(std::move(entry));
}

TextureId SdlRenderBackend::CreateTexture(int width, int height, std::span<const std::uint8_t> rgba,
                                          std::string* error) {
  if (!renderer_ || width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide ||
      rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    if (error) *error = "texture needs a renderer, 1..16384 pixels a side and width * height * 4 bytes";
    return {};
  }
  const std::uint8_t* data = rgba.data();
  int fx = 1, fy = 1;
  std::vector<std::uint8_t> replicated;
  if (software_ && (width < kMinSoftwareSide || height < kMinSoftwareSide)) {
    fx = (kMinSoftwareSide + width - 1) / width;
    fy = (kMinSoftwareSide + height - 1) / height;
    replicated = Replicate(data, width, height, fx, fy);
    data = replicated.data();
  }
  SDL_Texture* t =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width * fx, height * fy);
  if (t && SDL_UpdateTexture(t, nullptr, data, width * fx * 4) != 0) {
    SDL_DestroyTexture(t);
    t = nullptr;
  }
  TextureId id = AddTexture(t, width, height, error);
  Texture* entry = textures_.Get(id);
  if (entry && raster_.pixels) {
    // Direct drawing reads the texels as SDL holds them (replicated when small).
    entry->texelWidth = width * fx, entry->texelHeight = height * fy;
    entry->texels.resize(static_cast<size_t>(entry->texelWidth) * static_cast<size_t>(entry->texelHeight));
    for (size_t i = 0; i < entry->texels.size(); ++i) {
      const std::uint8_t* p = data + i * 4;
      entry->texels[i] = std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
    }
  }
  return id;
}

TextureId SdlRenderBackend::LoadTexture(const std::string& path, std::string* error) {
  if (!renderer_) {
    if (error) *error = "no renderer";
    return {};
  }
  SDL_Surface* surface = IMG_Load(path.c_str());
  if (!surface) {
    if (error) *error = "cannot load " + path + ": " + IMG_GetError();
    return {};
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba) {
    if (error) *error = "cannot convert " + path + ": " + SDL_GetError();
    return {};
  }
  // Tightly packed rows for CreateTexture.
  std::vector<std::uint8_t> pixels(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y)
    SDL_memcpy(&pixels[static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4],
               static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
               static_cast<size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  int w = rgba->w, h = rgba->h;
  SDL_FreeSurface(rgba);
  return CreateTexture(w, h, pixels, error);
}

void SdlRenderBackend::DestroyTexture(TextureId texture) {
  Texture* t = textures_.Get(texture);
  if (!t) return;
  if (t->texture == batchTexture_) {
    Flush();
    batchTexture_ = nullptr;
    batchTexels_ = {};
  }
  Texture gone;
  textures_.Remove(texture, gone);
  if (gone.texture) SDL_DestroyTexture(gone.texture);
}

Vector2 SdlRenderBackend::TextureSize(TextureId texture) const {
  const Texture* t = textures_.Get(texture);
  return t && t->texture ? Vector2{static_cast<float>(t->width), static_cast<float>(t->height)} : Vector2{};
}

// ---- pixels ----

bool SdlRenderBackend::ReadPixels(PixelBuffer& out, std::string* error) {
  out = {};
  if (!renderer_) {
    if (error) *error = "no renderer";
    return false;
  }
  Flush();
  out.width = width_;
  out.height = height_;
  out.rgba.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), width_ * 4) != 0) {
    if (error) *error = std::string("cannot read pixels: ") + SDL_GetError();
    out = {};
    return false;
  }
  return true;
}

}  // namespace engine
