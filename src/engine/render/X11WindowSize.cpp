/*
 * Asks the X server for a window's current size through an Xlib function looked up at run time;
 * width and height are written only on success.
 */
#include "engine/render/X11WindowSize.hpp"

#include <SDL_syswm.h>
#include <dlfcn.h>

namespace engine {

bool X11WindowSize(SDL_Window* window, int& width, int& height) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo needs the caller's version filled in first.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  // SDL loads libX11 itself; we borrow its copy rather than link our own.
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  // RTLD_NOLOAD yields null unless the library is already loaded.
  if (!x11) return false;
  using GetAttributes = Status (*)(Display*, Window, XWindowAttributes*);
  auto get = reinterpret_cast<GetAttributes>(dlsym(x11, "XGetWindowAttributes"));
  XWindowAttributes attrs{};
  const bool ok = get && get(info.info.x11.display, info.info.x11.window, &attrs) != 0;
  // Drops only the reference taken by dlopen above.
  dlclose(x11);
  if (!ok) return false;
  width = attrs.width;
  height = attrs.height;
  return true;
#else
  (void)window, (void)width, (void)height;
  return false;
#endif
}

}  // namespace engine
