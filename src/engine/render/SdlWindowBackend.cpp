/*
 * Opens an SDL window with a renderer and switches it in and out of fullscreen. Create builds the
 * object in stages: video subsystem, window, renderer, then fullscreen if asked. The destructor
 * unwinds whichever stages were reached. Fullscreen has two forms, SDL's own and a borderless
 * window laid over the display; coveringDisplay_ tells them apart, and windowed_ holds the
 * geometry that leaving the second form restores.
 */
#include "engine/render/SdlWindowBackend.hpp"

#include <algorithm>

#include "engine/render/X11WindowSize.hpp"

namespace engine {

// On an early return the unique_ptr destroys the half-built backend; fail has copied SDL's message
// by then, so the cleanup calls cannot replace it.
std::unique_ptr<SdlWindowBackend> SdlWindowBackend::Create(const WindowConfig& config, std::string* error) {
  auto fail = [&](const std::string& what) -> std::unique_ptr<SdlWindowBackend> {
    if (error) *error = what + ": " + SDL_GetError();
    return nullptr;
  };
  std::unique_ptr<SdlWindowBackend> backend(new SdlWindowBackend());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start SDL video");
  backend->videoStarted_ = true;

  // Fullscreen is switched on once the window is up, through the one path that checks it took.
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  backend->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      std::max(1, config.width), std::max(1, config.height), flags);
  if (!backend->window_) return fail("cannot open a window");

  Uint32 accelerated = SDL_RENDERER_ACCELERATED | (config.vsync ? Uint32{SDL_RENDERER_PRESENTVSYNC} : Uint32{0});
  SDL_Renderer* renderer = SDL_CreateRenderer(backend->window_, -1, accelerated);
  backend->accelerated_ = renderer != nullptr;
  if (!renderer) renderer = SDL_CreateRenderer(backend->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return fail("cannot create a renderer");
  backend->Attach(renderer);
  // SetFullscreen has already filled error, so fail is not used here.
  if (config.fullscreen && !backend->SetFullscreen(true, error)) return nullptr;
  return backend;
}

// Runs Create's steps in reverse, with Shutdown while the window still exists. The checks let it
// serve a backend whose creation stopped early.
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

// For example, 1280 points across and 2560 pixels across give 2.
float SdlWindowBackend::PixelScale() const {
  int points = 0, pixels = 0, unused = 0;
  SDL_GetWindowSize(window_, &points, &unused);
  if (!Renderer() || SDL_GetRendererOutputSize(Renderer(), &pixels, &unused) != 0 || points <= 0 || pixels <= 0)
    return 1.0f;
  return static_cast<float>(pixels) / static_cast<float>(points);
}

bool SdlWindowBackend::SetFullscreen(bool on, std::string* error) {
  if (on == IsFullscreen()) return true;
  // This form never set SDL's fullscreen flag, so border, size and position are put back one by
  // one.
  if (!on && coveringDisplay_) {
    coveringDisplay_ = false;
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    return true;
  }
  if (on) {
    // Must be read before the switch, while the window still has its windowed geometry.
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
  }
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    if (error) *error = std::string("cannot switch fullscreen: ") + SDL_GetError();
    return false;
  }
  if (!on) return true;
  // SDL waits a moment for a window manager to grant the request. When none did (a bare X
  // server), SDL would draw at the display's size into the unchanged window, cropping the
  // picture: a borderless window covering the display does the job instead.
  int sdlW = 0, sdlH = 0, realW = 0, realH = 0;
  SDL_GetWindowSize(window_, &sdlW, &sdlH);
  // If SDL reports 1920x1080 but X11 still has 1280x720, the request did not take. Without an X11
  // size to compare, SDL's result stands.
  if (!X11WindowSize(window_, realW, realH) || (realW == sdlW && realH == sdlH)) return true;
  SDL_Rect display{};
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0) {
    SDL_SetWindowFullscreen(window_, 0);
    if (error) *error = std::string("cannot switch fullscreen: ") + SDL_GetError();
    return false;
  }
  // SDL does not change the border of a fullscreen window, so its fullscreen state is dropped
  // first.
  SDL_SetWindowFullscreen(window_, 0);
  SDL_SetWindowBordered(window_, SDL_FALSE);
  SDL_SetWindowPosition(window_, display.x, display.y);
  SDL_SetWindowSize(window_, display.w, display.h);
  coveringDisplay_ = true;
  return true;
}

bool SdlWindowBackend::IsFullscreen() const {
  // The desktop flag spans more than one bit and includes plain fullscreen's, hence the comparison
  // with the whole mask.
  return coveringDisplay_ ||
         (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void SdlWindowBackend::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

void SdlWindowBackend::Present() { SDL_RenderPresent(Renderer()); }

}  // namespace engine
