// The SDL2 backend's tune as tests reach it.
#pragma once

namespace sdl {

// Whether the tune started by "play MIDI notify" still plays its events.
bool TunePlaying();

}  // namespace sdl
