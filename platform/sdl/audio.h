// The SDL2 backend's sound device, opened by the first sound call.
#pragma once

namespace sdl {

// Stops every effect and the tune, frees them and closes the device; the next
// sound call tries to open it again, even after a failed open.
void CloseAudio();

}  // namespace sdl
