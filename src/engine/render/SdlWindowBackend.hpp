#pragma once
// A resizable, high-DPI aware window. Drawing is in pixels (SDL_GetRendererOutputSize); the
// window's layout size is in points (SDL_GetWindowSize); PixelScale() is pixels per point. Events
// are not read here: the input layer polls them and converts positions itself.
#include <memory>
#include <string>

#include "engine/render/SdlRenderBackend.hpp"

namespace engine {

struct WindowConfig {
  std::string title = "Blinkbow";
  int width = 1280;  ///< points
  int height = 720;
  bool fullscreen = false;  ///< desktop fullscreen
  bool vsync = true;
};

class SdlWindowBackend final : public SdlRenderBackend {
 public:
  /// Starts SDL's video subsystem (counted, so it pairs with the destructor). Tries an
  /// accelerated renderer first, then the software one. Null with a message on failure.
  static std::unique_ptr<SdlWindowBackend> Create(const WindowConfig& config = {}, std::string* error = nullptr);
  ~SdlWindowBackend() override;

  SDL_Window* Window() const { return window_; }
  bool Accelerated() const { return accelerated_; }
  /// Window size in points.
  Vector2 LayoutSize() const;
  float PixelScale() const override;

  /// Desktop fullscreen; where no window manager grants it (a bare X server), a borderless
  /// window covering the display. Off restores the windowed size and place.
  bool SetFullscreen(bool on, std::string* error = nullptr);
  bool IsFullscreen() const;
  void SetTitle(const std::string& title);

 protected:
  void Present() override;

 private:
  SdlWindowBackend() = default;
  SDL_Window* window_ = nullptr;
  bool accelerated_ = false;
  bool videoStarted_ = false;
  bool coveringDisplay_ = false;  // fullscreen done by hand
  SDL_Rect windowed_{};           // points: where the window was before fullscreen
};

}  // namespace engine
