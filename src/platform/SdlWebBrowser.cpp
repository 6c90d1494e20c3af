#include "platform/SdlWebBrowser.hpp"

#include <SDL.h>
#include <cstdio>

namespace platform {

bool SdlWebBrowser::Launch(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  std::fprintf(stderr, "cannot open %s (%s)\n", url.c_str(), SDL_GetError());
  return false;
}

}  // namespace platform
