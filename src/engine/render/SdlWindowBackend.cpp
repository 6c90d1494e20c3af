#include "engine/render/SdlWindowBackend.hpp"

#include <algorithm>

namespace engine {

std::unique_ptr<SdlWindowBackend> SdlWindowBackend::Create(const WindowConfig& config, std::string* error) {
  auto fail = [&](const std::string& what) -> std::unique_ptr<SdlWindowBackend> {
    if (error) *error = what + ": " + SDL_GetError();
    return nullptr;
  };
  std::unique_ptr<SdlWindowBackend> backend(new SdlWindowBackend());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start SDL video");
  backend->videoStarted_ = true;

  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  backend->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      std::max(1, config.width), std::max(1, config.height), flags);
  if (!backend->window_) return fail("cannot open a window");

  Uint32 accelerated = SDL_RENDERER_ACCELERATED | (config.vsync ? Uint32{SDL_RENDERER_PRESENTVSYNC} : Uint32{0});
  SDL_Renderer* renderer = SDL_CreateRenderer(backend->window_, -1, accelerated);
  backend->accelerated_ = renderer != nullptr;
  if (!renderer) renderer = SDL_CreateRenderer(backend->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return fail("cannot create a renderer");
  backend->Attach(renderer);
  return backend;
}

SdlWindowBackend::~SdlWindowBackend() {
  Shutdown();
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vector2 SdlWindowBackend::LayoutSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

float SdlWindowBackend::PixelScale() const {
  int points = 0, pixels = 0, unused = 0;
  SDL_GetWindowSize(window_, &points, &unused);
  if (!Renderer() || SDL_GetRendererOutputSize(Renderer(), &pixels, &unused) != 0 || points <= 0 || pixels <= 0)
    return 1.0f;
  return static_cast<float>(pixels) / static_cast<float>(points);
}

bool SdlWindowBackend::SetFullscreen(bool on, std::string* error) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    if (error) *error = std::string("cannot switch fullscreen: ") + SDL_GetError();
    return false;
  }
  return true;
}

bool SdlWindowBackend::IsFullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void SdlWindowBackend::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

void SdlWindowBackend::Present() { SDL_RenderPresent(Renderer()); }

}  // namespace engine
