// The game's effects over its tunes, as the mixer puts them together for the
// device (disk audio, rendered faster than real time): every effect must
// stand well above the music over its own span, and the sum never reaches
// full scale. The mixer's own hooks give the effect channel and the final
// mix apart, so the music alone is their difference.
#include <gtest/gtest.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "platform/sdl/audio.h"
#include "platform/sound.h"
#include "tests/sdl/loudness.h"
#include "tests/sdl/tune_playing.h"


namespace {

constexpr double kRate = 44100;  // the mixer's default output

// Filled on the audio thread, where the effects are started too: each one
// at a known frame of the output, whatever the machine is doing.
struct Capture {
    std::vector<int16_t> mix, effect;  // interleaved stereo, same length
    std::vector<int16_t> piece;        // the effect channels in this callback
    std::vector<std::pair<size_t, size_t>> starts;  // frame where an effect began, its index in played
    std::vector<std::string> effects, played;
    size_t every = 0, next = 0;        // frames between starts; frame of the next
    std::atomic<bool> done{false};     // the tune has ended: nothing more is taken
};
Capture gCap;

void OnEffect(int, void* stream, int len, void*) {
    auto* s = static_cast<int16_t*>(stream);
    gCap.piece.assign(s, s + len / 2);
}

// One effect at a time, each hooked while no channel sounds, so that none
// cuts another off and each is heard whole on the channel that takes it.
void StartNextEffect() {
    const std::string& name = gCap.effects[gCap.played.size() % gCap.effects.size()];
    std::string path = std::string(GAME_DIR) + "/" + name + ".wav";
    for (int channel = 0; channel < MIX_CHANNELS && channel < Mix_AllocateChannels(-1); ++channel) {
        Mix_UnregisterAllEffects(channel);
        Mix_RegisterEffect(channel, OnEffect, nullptr, nullptr);
    }
    sndPlaySoundA(path.c_str(), SND_ASYNC_NODEFAULT);
    gCap.starts.push_back({gCap.mix.size() / 2, gCap.played.size()});
    gCap.played.push_back(name);
    gCap.next = gCap.mix.size() / 2 + gCap.every;
}

void OnMix(int, void* stream, int len, void*) {
    if (gCap.done) return;
    auto* s = static_cast<int16_t*>(stream);
    size_t n = size_t(len) / 2;
    gCap.mix.insert(gCap.mix.end(), s, s + n);
    gCap.piece.resize(n, 0);
    gCap.effect.insert(gCap.effect.end(), gCap.piece.begin(), gCap.piece.end());
    gCap.piece.clear();
    // Ends with the tune, however late the test's thread sees it; an
    // effect started here sounds from the next buffer on.
    if (!sdl::TunePlaying()) gCap.done = true;
    else if (gCap.mix.size() / 2 >= gCap.next && Mix_Playing(-1) == 0) StartNextEffect();
}

struct Span {
    std::string effect;
    size_t from, to;  // frames
};

struct Result {
    std::vector<Span> spans;
    std::vector<double> over;  // effect over music per span, LU
    size_t fullScale = 0;      // samples of the mix at full scale
    int peak = 0;              // the mix's largest sample
};

// Plays the tune to its end with the effects started in turn, one every
// `every` seconds of sound, the way the game starts them.
Result Render(const std::string& tune, const std::vector<std::string>& effects, double every) {
    gCap.mix.clear(), gCap.effect.clear(), gCap.piece.clear(), gCap.starts.clear(), gCap.played.clear();
    gCap.done = false;
    gCap.effects = effects;
    gCap.every = gCap.next = size_t(every * kRate);
    std::string open = "open " + tune + ".mid alias MIDI";
    EXPECT_EQ(mciSendStringA(open.c_str(), nullptr, 0, nullptr), 0) << tune;
    // Loaded here, not on the audio thread.
    for (const std::string& e : effects) sndPlaySoundA((std::string(GAME_DIR) + "/" + e + ".wav").c_str(), SND_ASYNC_NODEFAULT);
    Mix_HaltChannel(-1);
    Mix_RegisterEffect(MIX_CHANNEL_POST, OnMix, nullptr, nullptr);
    EXPECT_EQ(mciSendStringA("play MIDI notify", nullptr, 0, nullptr), 0);
    // Only a guard against a hang: how long it takes changes nothing.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(4);
    while (!gCap.done && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(gCap.done) << tune << " did not end";
    sdl::CloseAudio();

    Result r;
    std::vector<int16_t> music(gCap.mix.size());
    for (size_t i = 0; i < music.size(); ++i) music[i] = int16_t(std::clamp(gCap.mix[i] - gCap.effect[i], -32768, 32767));
    for (int16_t v : gCap.mix) {
        r.fullScale += v >= 32767 || v <= -32767;
        r.peak = std::max(r.peak, std::abs(int(v)));
    }
    std::vector<double> fxPower = loudness::WeightedPower(gCap.effect, kRate);
    std::vector<double> musicPower = loudness::WeightedPower(music, kRate);
    for (size_t i = 0; i < gCap.starts.size(); ++i) {
        size_t from = gCap.starts[i].first;
        size_t end = i + 1 < gCap.starts.size() ? gCap.starts[i + 1].first : fxPower.size();
        size_t to = from;
        for (size_t f = from; f < end; ++f)
            if (gCap.effect[2 * f] || gCap.effect[2 * f + 1]) to = f + 1;
        r.spans.push_back({gCap.played.at(gCap.starts[i].second), from, to});
        r.over.push_back(loudness::Gated(fxPower, from, to, kRate) - loudness::Gated(musicPower, from, to, kRate));
    }
    return r;
}

class SdlMix : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        // As fast as the synthesiser goes: the hooks see every buffer, and an
        // effect started late is measured where it really fell.
        setenv("SDL_DISKAUDIODELAY", "0", 1);
        ASSERT_TRUE(ChDir(GAME_DIR));
    }
    void TearDown() override { sdl::CloseAudio(); }
};

constexpr double kEffectsOverMusic = 6.0;  // LU

TEST_F(SdlMix, EffectsStandAboveEachTuneAndNothingClips) {
    struct Case {
        const char* tune;
        std::vector<std::string> effects;
    };
    const Case cases[] = {
        {"Opening", {"aha", "ohy", "Gesi_b"}},
        {"Music__1", {"u1", "n1", "y1", "k1", "GESI_B", "AHA", "ohy"}},
    };
    for (const Case& c : cases) {
        Result r = Render(c.tune, c.effects, 1.1);
        ASSERT_GT(r.spans.size(), 50u) << c.tune;
        std::vector<double> sorted = r.over;
        std::sort(sorted.begin(), sorted.end());
        std::printf("%s: %zu effects, over the music min %.1f LU, median %.1f, max %.1f; peak %.2f dBFS, %zu samples at full scale\n",
                    c.tune, sorted.size(), sorted.front(), sorted[sorted.size() / 2], sorted.back(),
                    20.0 * std::log10(r.peak / 32768.0), r.fullScale);
        for (const std::string& e : c.effects) {
            double low = 1e9;
            for (size_t i = 0; i < r.spans.size(); ++i)
                if (r.spans[i].effect == e) low = std::min(low, r.over[i]);
            std::printf("  %-7s lowest %.1f LU\n", e.c_str(), low);
        }
        for (size_t i = 0; i < r.spans.size(); ++i)
            EXPECT_GE(r.over[i], kEffectsOverMusic)
                << c.tune << ": " << r.spans[i].effect << " at " << double(r.spans[i].from) / kRate << " s";
        EXPECT_EQ(r.fullScale, 0u) << c.tune;
    }
}

}  // namespace
