// The step in the output where one of the game's effects cuts off another,
// as in a match: each effect cut by the next of the list at every buffer
// boundary inside it, through the real mixer (disk audio, faster than real
// time). The step is that of the output less the cutting effect, which
// starts there (what is left is how the old one ends), beyond the step that
// the old one takes there of itself. Prints the median and the largest over
// all the cuts. Run by hand.
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "platform/sdl/audio.h"
#include "platform/sound.h"

namespace {

const std::vector<std::string> kEffects = {"aha", "ohy", "Gesi_b", "u1", "n1", "y1", "k1"};

std::string Path(size_t k) { return std::string(GAME_DIR) + "/" + kEffects[k % kEffects.size()] + ".wav"; }

// Driven from the mixer's callback: every cut falls on a known frame.
struct Cuts {
    std::vector<int16_t> out;  // stereo
    struct Cut {
        size_t at, cutter, cut, from;  // frame of the cut, the two effects, frame the cut one began
    };
    std::vector<Cut> at;
    size_t from = 0;
    size_t effect = 0, buffers = 1, since = 0;
    bool cutting = false;
    std::atomic<bool> done{false};
};
Cuts gCuts;

void Drive(void*, Uint8* stream, int len) {
    Cuts& c = gCuts;
    if (c.done) return;
    auto* s = reinterpret_cast<int16_t*>(stream);
    c.out.insert(c.out.end(), s, s + len / 2);
    if (!c.cutting) {
        if (Mix_Playing(-1)) return;  // the last cutter still sounds
        sndPlaySoundA(Path(c.effect).c_str(), SND_ASYNC_NODEFAULT);
        c.cutting = true, c.since = 0, c.from = c.out.size() / 2;
        return;
    }
    if (++c.since < c.buffers) return;
    if (!Mix_Playing(-1)) {  // the effect ended before this cut: on to the next effect
        c.cutting = false, c.buffers = 1;
        c.done = ++c.effect == kEffects.size();
        return;
    }
    sndPlaySoundA(Path(c.effect + 1).c_str(), SND_ASYNC_NODEFAULT);
    c.at.push_back({c.out.size() / 2, (c.effect + 1) % kEffects.size(), c.effect, c.from});
    c.cutting = false, ++c.buffers;
}

}  // namespace

int main() {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    ChDir(GAME_DIR);
    for (size_t k = 0; k < kEffects.size(); ++k) sndPlaySoundA(Path(k).c_str(), SND_ASYNC_NODEFAULT);  // loaded here
    Mix_HaltChannel(-1);
    // The same samples the mixer plays, converted to the device's format.
    std::vector<Mix_Chunk*> chunks;
    for (size_t k = 0; k < kEffects.size(); ++k) chunks.push_back(Mix_LoadWAV(FindNoCase(Path(k)).c_str()));
    Mix_SetPostMix(Drive, nullptr);
    while (!gCuts.done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Mix_SetPostMix(nullptr, nullptr);
    std::vector<int> steps;
    // Sample ch of frame i of an effect begun at frame from; 0 outside it.
    auto sample = [](const Mix_Chunk* c, size_t from, size_t i, size_t ch) {
        size_t k = 2 * (i - from) + ch;
        return i >= from && k < c->alen / 2 ? int(reinterpret_cast<const int16_t*>(c->abuf)[k]) : 0;
    };
    for (const auto& c : gCuts.at) {
        auto left = [&](size_t i, size_t ch) { return int(gCuts.out[2 * i + ch]) - sample(chunks[c.cutter], c.at, i, ch); };
        int step = 0, own = 0;
        for (size_t i = c.at; i < c.at + 8 && 2 * i + 1 < gCuts.out.size(); ++i)
            for (size_t ch = 0; ch < 2; ++ch) {
                step = std::max(step, std::abs(left(i, ch) - left(i - 1, ch)));
                own = std::max(own, std::abs(sample(chunks[c.cut], c.from, i, ch) - sample(chunks[c.cut], c.from, i - 1, ch)));
            }
        steps.push_back(std::max(0, step - own));
    }
    for (Mix_Chunk* c : chunks) Mix_FreeChunk(c);
    sdl::CloseAudio();
    if (steps.empty()) return 1;
    std::sort(steps.begin(), steps.end());
    std::printf("%zu cuts: step at the cut beyond the effect's own median %d, largest %d\n", steps.size(), steps[steps.size() / 2], steps.back());
}
