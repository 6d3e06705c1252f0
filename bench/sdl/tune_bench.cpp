// What a tune's start costs the game through the real mixer: the sound
// module's three commands, the first time after the device opened and on a
// restart. Disk audio into /dev/null unless SDL_AUDIODRIVER says otherwise.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/files.h"
#include "platform/sdl/audio.h"
#include "platform/sound.h"

namespace {

void Start() {
    mciSendStringA("close all", nullptr, 0, nullptr);
    mciSendStringA("open Opening.mid alias MIDI", nullptr, 0, nullptr);
    mciSendStringA("play MIDI notify", nullptr, 0, nullptr);
}

void Setup() {
    setenv("SDL_AUDIODRIVER", "disk", 0);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
    ChDir(GAME_DIR);
}

void BM_TuneFirstStart(benchmark::State& state) {
    Setup();
    for (auto _ : state) {
        state.PauseTiming();
        sdl::CloseAudio();
        mciSendStringA("open none.mid alias MIDI", nullptr, 0, nullptr);  // opens the device
        state.ResumeTiming();
        Start();
    }
    sdl::CloseAudio();
}
BENCHMARK(BM_TuneFirstStart)->Unit(benchmark::kMillisecond);

void BM_TuneRestart(benchmark::State& state) {
    Setup();
    Start();
    for (auto _ : state) Start();
    sdl::CloseAudio();
}
BENCHMARK(BM_TuneRestart)->Unit(benchmark::kMillisecond);

}  // namespace
