// Sound that only records: every call lands in the log with the file the
// lookup found, and a synchronous effect holds the virtual clock for its length.
#include <string>

#include "platform/files.h"
#include "platform/headless/state.h"
#include "platform/sound.h"
#include "platform/soundrules.h"

int32_t sndPlaySoundA(const char* path, uint32_t flags) {
    auto& s = headless::State();
    std::string found = FindNoCase(path ? path : "");
    s.sounds.push_back({headless::SoundCall::Wave, path ? path : "", flags, found, s.clock});
    if (found.empty()) return 0;
    if (snd::WaitsForEnd(flags))
        s.clock += s.syncEffectMs >= 0 ? uint32_t(s.syncEffectMs) : snd::WaveMs(found);
    return 1;
}

int32_t mciSendStringA(const char* command, char*, uint32_t, void*) {
    auto& s = headless::State();
    std::string cmd = command ? command : "";
    snd::Command c = snd::ParseCommand(cmd);
    std::string found;
    if (c.verb == snd::Verb::CloseAll) {
        s.openTune.clear();
        s.playingTune.clear();
    } else if (c.verb == snd::Verb::Open) {
        found = FindNoCase(c.file);
        s.openTune = found;
    } else if (c.verb == snd::Verb::Play) {
        found = s.openTune;
        s.playingTune = s.openTune;
    }
    s.sounds.push_back({headless::SoundCall::Midi, cmd, 0, found, s.clock});
    return found.empty() && c.verb != snd::Verb::CloseAll ? 1 : 0;
}
