// What the tunes cost the game through the real mixer: opening the device
// (the soundfont loads then), the sound module's three commands for the
// first tune after that, a restart, and a change to the other tune. Disk
// audio into /dev/null unless SDL_AUDIODRIVER says otherwise.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/files.h"
#include "platform/sdl/audio.h"
#include "platform/sound.h"

namespace {

void Start(const std::string& tune = "Opening") {
    mciSendStringA("close all", nullptr, 0, nullptr);
    mciSendStringA(("open " + tune + ".mid alias MIDI").c_str(), nullptr, 0, nullptr);
    mciSendStringA("play MIDI notify", nullptr, 0, nullptr);
}

void OpenDevice() { mciSendStringA("open none.mid alias MIDI", nullptr, 0, nullptr); }

void Setup() {
    setenv("SDL_AUDIODRIVER", "disk", 0);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
    ChDir(GAME_DIR);
}

// Each round loads the soundfont again: a fixed, small count of rounds.
void BM_DeviceOpen(benchmark::State& state) {
    Setup();
    for (auto _ : state) {
        state.PauseTiming();
        sdl::CloseAudio();
        state.ResumeTiming();
        OpenDevice();
    }
    sdl::CloseAudio();
}
BENCHMARK(BM_DeviceOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_TuneFirstStart(benchmark::State& state) {
    Setup();
    for (auto _ : state) {
        state.PauseTiming();
        sdl::CloseAudio();
        OpenDevice();
        state.ResumeTiming();
        Start();
    }
    sdl::CloseAudio();
}
BENCHMARK(BM_TuneFirstStart)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_TuneRestart(benchmark::State& state) {
    Setup();
    Start();
    for (auto _ : state) Start();
    sdl::CloseAudio();
}
BENCHMARK(BM_TuneRestart)->Unit(benchmark::kMillisecond);

// The title's tune and the match's in turn, as every match begins and ends.
void BM_TuneChange(benchmark::State& state) {
    Setup();
    Start();
    bool match = false;
    for (auto _ : state) {
        match = !match;
        Start(match ? "Music__1" : "Opening");
    }
    sdl::CloseAudio();
}
BENCHMARK(BM_TuneChange)->Unit(benchmark::kMillisecond);

}  // namespace
