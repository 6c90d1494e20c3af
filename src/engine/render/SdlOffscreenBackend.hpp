#pragma once
// Draws into a memory surface with SDL's software renderer: no display, no window and no video
// subsystem needed. Used for screenshots and pixel tests.
#include <memory>
#include <string>

#include "engine/render/SdlRenderBackend.hpp"

namespace engine {

class SdlOffscreenBackend final : public SdlRenderBackend {
 public:
  static constexpr int kMaxSide = 16384;

  /// Null, with a message, for a size outside 1..kMaxSide or when SDL cannot make the renderer.
  static std::unique_ptr<SdlOffscreenBackend> Create(int width, int height, std::string* error = nullptr);
  ~SdlOffscreenBackend() override;

 private:
  SdlOffscreenBackend() = default;
  SDL_Surface* surface_ = nullptr;
};

}  // namespace engine
