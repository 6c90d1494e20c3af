#include "platform/SdlWebBrowser.hpp"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform {

namespace {
// SDL hands the address to xdg-open in a detached process and reports success whether or not
// that program exists, so a missing one is looked for here.
bool XdgOpenMissing() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    const size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string dir = dirs.substr(start, end - start);
    if (!dir.empty() && access((dir + "/xdg-open").c_str(), X_OK) == 0) return false;
    start = end + 1;
  }
  return true;
#else
  return false;
#endif
}
}  // namespace

bool SdlWebBrowser::Launch(const std::string& url) {
  if (XdgOpenMissing()) {
    std::fprintf(stderr, "cannot open %s (no xdg-open to hand it to)\n", url.c_str());
    return false;
  }
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  std::fprintf(stderr, "cannot open %s (%s)\n", url.c_str(), SDL_GetError());
  return false;
}

}  // namespace platform
