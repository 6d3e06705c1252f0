// The sound module: wave effects from the program folder and the current
// MIDI tune, which it restarts itself since the sequencer plays it only once.
#pragma once
#include <cstdint>
#include <string>

namespace Game {

// Plays name.wav from the program folder: in the background when wait is 0,
// to its end otherwise (callers pass -1). A missing file is silence.
void PlayWav(const std::string& name, int16_t wait);

// Closes whatever tune plays and starts name.mid from the program folder;
// loopMs > 0 restarts it after that long, 0 never. PlayMidi(" ", 0) stops.
void PlayMidi(const std::string& name, int32_t loopMs);

// Restarts the current tune once more than its loop length has passed.
// Called on every turn of the title and match loops: cheap when nothing is due.
void MidiLoop();

}  // namespace Game
