#pragma once
// The size an X11 server gives a window. SDL reports the size it asked for, which under a display
// without a window manager is not what a fullscreen request gets: nobody grants it.
#include <SDL.h>

namespace engine {

/// False when the window is not on X11 or the server cannot be asked.
bool X11WindowSize(SDL_Window* window, int& width, int& height);

}  // namespace engine
