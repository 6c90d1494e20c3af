/*
 * Builds a memory surface with a software renderer over it for the base class to draw through, and
 * tears them down in reverse.
 */
#include "engine/render/SdlOffscreenBackend.hpp"

namespace engine {

std::unique_ptr<SdlOffscreenBackend> SdlOffscreenBackend::Create(int width, int height, std::string* error) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    if (error) *error = "offscreen size must be 1.." + std::to_string(kMaxSide) + " pixels a side";
    return nullptr;
  }
  std::unique_ptr<SdlOffscreenBackend> backend(new SdlOffscreenBackend());
  backend->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = backend->surface_ ? SDL_CreateSoftwareRenderer(backend->surface_) : nullptr;
  // Also reached when the surface failed; returning destroys `backend`, which frees any surface
  // made.
  if (!renderer) {
    if (error) *error = std::string("cannot create the offscreen renderer: ") + SDL_GetError();
    return nullptr;
  }
  backend->Attach(renderer);
  // Must follow Attach, which sets the software_ flag tested here.
  backend->UseDirectRaster(backend->surface_);
  return backend;
}

SdlOffscreenBackend::~SdlOffscreenBackend() {
  // The base destructor's Shutdown would run only after the surface was freed.
  Shutdown();
  if (surface_) SDL_FreeSurface(surface_);
}

}  // namespace engine
