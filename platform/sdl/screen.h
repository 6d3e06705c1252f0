// The SDL2 backend's window as tests and benchmarks reach it.
#pragma once
#include <SDL2/SDL.h>

namespace sdl {

// The window ShowForm opened and its renderer; null when none is shown.
SDL_Window* ShownWindow();
SDL_Renderer* ShownRenderer();

}  // namespace sdl
