#include "sound/game.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/sound.h"
#include "sound/game_probe.h"

namespace {
// The current tune, owned by this module alone.
std::string TuneName;
int32_t TuneLen = 0;  // 0: never restarted
uint32_t TuneStart = 0;
}  // namespace

void Game::PlayWav(const std::string& name, int16_t wait) {
    std::string path = AppPath() + "/" + name + ".wav";
    sndPlaySoundA(path.c_str(), wait != 0 ? SND_SYNC_NODEFAULT : SND_ASYNC_NODEFAULT);
}

void Game::PlayMidi(const std::string& name, int32_t loopMs) {
    ChDir(AppPath());
    mciSendStringA("close all", nullptr, 0, nullptr);
    std::string open = "open " + name + ".mid" + " alias MIDI";
    mciSendStringA(open.c_str(), nullptr, 0, nullptr);
    mciSendStringA("play MIDI notify", nullptr, 0, nullptr);
    // Remembered even when the open failed, so a missing file is retried.
    TuneName = name;
    TuneLen = loopMs;
    TuneStart = timeGetTime();
}

void Game::MidiLoop() {
    if (TuneLen == 0) return;
    uint32_t now = timeGetTime();
    // Unsigned subtraction is the difference modulo 2^32 across the wrap.
    if (int64_t(now - TuneStart) > int64_t(TuneLen)) PlayMidi(TuneName, TuneLen);
}

Game::Tune Game::CurrentTune() { return {TuneName, TuneLen, TuneStart}; }
