#pragma once
// Drawing through an SDL_Renderer with SDL_RenderGeometry, shared by the window and the offscreen
// backends. Consecutive draws with the same texture (or none) are batched into one geometry call;
// the batch is flushed when the texture changes, before pixels are read and at the end of a frame.
// On a software target that allows it (UseDirectRaster), untextured batches and the sky are drawn
// into its pixels by SoftwareRaster instead, exactly as SDL would draw them, and so are the
// textured batches TexturedRaster::Triangles draws as SDL does (upright images).
#include <SDL.h>

#include <vector>

#include "engine/render/HandleTable.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/render/SoftwareRaster.hpp"
#include "engine/render/TextLineAtlas.hpp"
#include "engine/render/TextTextureCache.hpp"
#include "engine/render/TexturedRaster.hpp"

namespace engine {

class SdlRenderBackend : public RenderBackend {
 public:
  ~SdlRenderBackend() override;

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void BeginFrame(const Color& clear) override;
  void BeginFrame(const Color& top, const Color& bottom) override;
  void EndFrame() override;

  void DrawMesh(const Mesh& mesh, TextureId texture = {}) override;

  TextureId CreateTexture(int width, int height, std::span<const std::uint8_t> rgba,
                          std::string* error = nullptr) override;
  TextureId LoadTexture(const std::string& path, std::string* error = nullptr) override;
  void DestroyTexture(TextureId texture) override;
  Vector2 TextureSize(TextureId texture) const override;

  bool ReadPixels(PixelBuffer& out, std::string* error = nullptr) override;

  SDL_Renderer* Renderer() const { return renderer_; }
  const TextTextureCache& TextCache() const { return textCache_; }
  /// SDL_RenderGeometry and text copy calls since BeginFrame.
  int Submissions() const { return submissions_; }

 protected:
  SdlRenderBackend() = default;
  /// Takes ownership of the renderer.
  void Attach(SDL_Renderer* renderer);
  /// Frees textures, cached text and the renderer; safe to call twice. A derived backend calls it
  /// before it destroys what the renderer draws into.
  void Shutdown();
  /// Re-reads the drawable size; called at the start of every frame.
  void RefreshSize();
  /// Untextured geometry and the sky are then drawn straight into `surface` (the software
  /// renderer's target, which must outlive the renderer) when its format and this SDL's blending
  /// allow it to come out the same; otherwise SDL draws them.
  void UseDirectRaster(SDL_Surface* surface);
  virtual void Present() {}

  void DrawTextLine(std::string_view line, Vector2 origin, const TextFormat& format, TextLayer layer) override;

 private:
  struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // as created; the SDL texture may be larger (see CreateTexture)
    std::vector<std::uint32_t> texels;  // ARGB, as SDL holds it, for direct drawing (else empty)
    int texelWidth = 0, texelHeight = 0;
  };
  void Submit(const Mesh& mesh, SDL_Texture* texture, const Texture* entry = nullptr);
  void Flush();
  /// Runs SDL's queued commands, so that pixels written directly land after them.
  void FlushSdlQueue();
  TextureId AddTexture(SDL_Texture* texture, int width, int height, std::string* error);
  const TextTextureCache::Entry* TextTexture(std::string_view line, const TextFormat& format, TextLayerKind kind,
                                             int effect);
  /// The line composed from cached glyphs into the atlas, or null when its glyphs are not ready.
  const TextTextureCache::Entry* ComposedText(const TextKey& key);
  /// The texture's bottom-left corner at origin + offset, with the offset and the texture turned
  /// by `rotation` degrees counter-clockwise about `origin`.
  void DrawTextTexture(const TextTextureCache::Entry& entry, Vector2 origin, Vector2 offset, float rotation,
                       const Color& color);

  SDL_Renderer* renderer_ = nullptr;
  int width_ = 1, height_ = 1;
  HandleTable<Texture> textures_;
  TextTextureCache textCache_;
  TextLineAtlas atlas_;
  std::vector<SDL_Vertex> batchVertices_;
  std::vector<int> batchIndices_;
  SDL_Texture* batchTexture_ = nullptr;
  RasterTexture batchTexels_;  // the batch texture's texels when it has them
  bool batchOpaque_ = false;
  int submissions_ = 0;
  bool software_ = false;
  RasterTarget raster_;  // pixels == null: SDL draws everything
  Mesh quad_;
  std::string cLine_;
};

}  // namespace engine
