// The SDL2 backend's window as tests reach it.
#pragma once
#include <SDL2/SDL.h>

namespace sdl {

// The window ShowForm opened; null when none is shown. Its window surface
// holds the frame shown last.
SDL_Window* ShownWindow();

}  // namespace sdl
