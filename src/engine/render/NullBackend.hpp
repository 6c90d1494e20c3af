#pragma once
// Backend for headless runs: has a size and hands out texture handles (with their sizes, so layout
// works), measures text with the real fonts when they are installed, and draws nothing.
#include "engine/render/HandleTable.hpp"
#include "engine/render/RenderBackend.hpp"

namespace engine {

class NullBackend final : public RenderBackend {
 public:
  explicit NullBackend(int width = 1280, int height = 720);

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  /// Negative or zero sizes clamp to 1.
  void Resize(int width, int height);

  void BeginFrame(const Color&) override {}
  void BeginFrame(const Color&, const Color&) override {}
  void EndFrame() override {}
  bool Draws() const override { return false; }
  void DrawMesh(const Mesh&, TextureId = {}) override {}

  TextureId CreateTexture(int width, int height, std::span<const std::uint8_t> rgba,
                          std::string* error = nullptr) override;
  /// Reads the file to learn its size and to fail the same way a drawing backend would.
  TextureId LoadTexture(const std::string& path, std::string* error = nullptr) override;
  void DestroyTexture(TextureId texture) override;
  Vector2 TextureSize(TextureId texture) const override;

  /// Always false: there are no pixels.
  bool ReadPixels(PixelBuffer& out, std::string* error = nullptr) override;

 protected:
  void DrawTextLine(std::string_view, Vector2, const TextFormat&, TextLayer) override {}

 private:
  int width_, height_;
  HandleTable<Vector2> textures_;
};

}  // namespace engine
