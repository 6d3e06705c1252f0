// How both sound backends read what the game sends them: an effect's flags,
// the media commands of the sound module, and the length of a wave file.
#pragma once
#include <cstdint>
#include <string>

namespace snd {

// Without SND_ASYNC (bit 0) an effect plays to its end before the call returns.
inline bool WaitsForEnd(uint32_t flags) { return (flags & 1u) == 0; }

enum class Verb { CloseAll, Open, Play, Unknown };

struct Command {
    Verb verb = Verb::Unknown;
    std::string file;  // what an open names, as given
};

// "close all", "open FILE alias MIDI" (FILE not empty) and "play MIDI notify";
// anything else is Unknown.
Command ParseCommand(const std::string& text);

// Milliseconds of sound in a wave file, from its "fmt " and "data" chunks
// wherever they stand; 0 when the file is not a wave with both.
uint32_t WaveMs(const std::string& path);

}  // namespace snd
