#include "platform/SdlClipboard.hpp"

#include <SDL.h>
#include <cstdio>

namespace platform {

void SdlClipboard::ReportOnce(const char* what) {
  if (reported_) return;
  reported_ = true;
  std::fprintf(stderr, "clipboard: cannot %s (%s)\n", what, SDL_GetError());
}

std::string SdlClipboard::GetText() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    SDL_SetError("no video subsystem");
    ReportOnce("read");
    return {};
  }
  // SDL hands back an allocated string, empty (not null) on failure; it must be freed either way.
  char* raw = SDL_GetClipboardText();
  if (!raw) return {};
  std::string text(raw);
  SDL_free(raw);
  return text;
}

bool SdlClipboard::SetText(const std::string& text) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    SDL_SetError("no video subsystem");
    ReportOnce("write");
    return false;
  }
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    ReportOnce("write");
    return false;
  }
  return true;
}

}  // namespace platform
