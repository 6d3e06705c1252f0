// Sound that only records: every call lands in the log with the file the
// lookup found, and a synchronous effect holds the virtual clock for its length.
#include <cstring>
#include <fstream>
#include <string>

#include "platform/files.h"
#include "platform/headless/state.h"
#include "platform/sound.h"

namespace {

// Length of a PCM wave file in milliseconds from its header; 0 when unknown.
uint32_t WaveMs(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char h[44];
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return 0;
    auto le = [&](int at) { return uint32_t(h[at]) | uint32_t(h[at + 1]) << 8 | uint32_t(h[at + 2]) << 16 | uint32_t(h[at + 3]) << 24; };
    uint32_t byteRate = le(28), dataBytes = le(40);
    return byteRate ? uint32_t(uint64_t(dataBytes) * 1000u / byteRate) : 0;
}

}  // namespace

int32_t sndPlaySoundA(const char* path, uint32_t flags) {
    auto& s = headless::State();
    std::string found = FindNoCase(path ? path : "");
    s.sounds.push_back({headless::SoundCall::Wave, path ? path : "", flags, found, s.clock});
    if (found.empty()) return 0;
    if (flags == SND_SYNC_NODEFAULT)
        s.clock += s.syncEffectMs >= 0 ? uint32_t(s.syncEffectMs) : WaveMs(found);
    return 1;
}

int32_t mciSendStringA(const char* command, char*, uint32_t, void*) {
    auto& s = headless::State();
    std::string cmd = command ? command : "";
    std::string found;
    if (cmd == "close all") {
        s.openTune.clear();
        s.playingTune.clear();
    } else if (cmd.rfind("open ", 0) == 0 && cmd.size() > 16 &&
               cmd.compare(cmd.size() - 11, 11, " alias MIDI") == 0) {
        found = FindNoCase(cmd.substr(5, cmd.size() - 16));
        s.openTune = found;
    } else if (cmd == "play MIDI notify") {
        found = s.openTune;
        s.playingTune = s.openTune;
    }
    s.sounds.push_back({headless::SoundCall::Midi, cmd, 0, found, s.clock});
    return found.empty() && cmd != "close all" ? 1 : 0;
}
