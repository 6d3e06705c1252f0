// Effects and tunes through the real backend into SDL's disk audio driver:
// what it plays must come out of the device as samples that are not silence.
#include <gtest/gtest.h>
#include <SDL2/SDL_mixer.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/files.h"
#include "platform/sdl/audio.h"
#include "platform/sound.h"
#include "tests/sdl/tune_playing.h"

namespace fs = std::filesystem;

namespace {

// One note of half a second, then the end of the track.
void WriteTinyMidi(const fs::path& path) {
    const unsigned char bytes[] = {
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0,  // format 0, 480 ticks a beat
        'M', 'T', 'r', 'k', 0, 0, 0, 13,
        0x00, 0xC0, 0x00,              // piano
        0x00, 0x90, 0x3C, 0x64,        // middle C on
        0x83, 0x60, 0x80, 0x3C, 0x40,  // a beat later, off
        0x00, 0xFF, 0x2F, 0x00};
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// 16-bit wave of `frames` frames at `rate`, every sample `level`.
void WriteLevelWave(const fs::path& path, int rate, int channels, int frames, int16_t level) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.put(char(v >> (8 * i) & 0xFF)); };
    auto u16 = [&](uint32_t v) { out.put(char(v & 0xFF)); out.put(char(v >> 8 & 0xFF)); };
    uint32_t ch = uint32_t(channels), data = uint32_t(frames) * 2u * ch;
    out << "RIFF";
    u32(36 + data);
    out << "WAVEfmt ";
    u32(16), u16(1), u16(ch), u32(uint32_t(rate)), u32(uint32_t(rate) * 2u * ch), u16(2 * ch), u16(16);
    out << "data";
    u32(data);
    for (uint32_t i = 0; i < uint32_t(frames) * ch; ++i) u16(uint16_t(level));
}

void WriteSilentWave(const fs::path& path, int rate, int frames) { WriteLevelWave(path, rate, 1, frames, 0); }

// Waits for a condition the audio thread brings about; the bound only keeps
// a broken build from hanging, it is no part of what is tested.
template <class Done>
void AwaitAudio(Done done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(4);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

constexpr int kRate = 44100;            // the device's frames a second
constexpr std::uintmax_t kSecond = kRate * 4;  // bytes of 16-bit stereo

// Pearson's correlation of two equally long runs of samples.
double Correlation(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
    double n = double(a.size()), sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        sa += a[i], sb += b[i], saa += double(a[i]) * a[i], sbb += double(b[i]) * b[i], sab += double(a[i]) * b[i];
    }
    double cov = sab - sa * sb / n, va = saa - sa * sa / n, vb = sbb - sb * sb / n;
    return va > 0 && vb > 0 ? cov / std::sqrt(va * vb) : 0.0;
}

class SdlSound : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("garonpa-sdl-sound-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        out = dir / "device.raw";
        // The device opens on the first sound call and reads these then. A
        // short delay per buffer plays many times faster than real time
        // without spinning out gigabytes of silence.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);
        // Names in another case than on disk: the lookup must not care.
        fs::copy_file(fs::path(GAME_DIR) / "aha.wav", dir / "Aha.WAV");
        WriteTinyMidi(dir / "tune.MID");
        ASSERT_TRUE(ChDir(dir.string()));
    }
    void TearDown() override {
        sdl::CloseAudio();
        fs::remove_all(dir);
    }

    std::uintmax_t Written() {
        std::error_code ec;
        auto n = fs::file_size(out, ec);
        return ec ? 0 : n;
    }

    // The 16-bit samples the device got from byte `from` on; closes the
    // device first so that everything has reached the file.
    std::vector<int16_t> Samples(std::uintmax_t from = 0) {
        sdl::CloseAudio();
        std::ifstream in(out, std::ios::binary);
        in.seekg(std::streamoff(from));
        std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<int16_t> s(raw.size() / 2);
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = int16_t(uint16_t(uint8_t(raw[2 * i])) | uint16_t(uint8_t(raw[2 * i + 1])) << 8);
        return s;
    }

    // The loudest sample the device got from byte `from` on.
    int Loudest(std::uintmax_t from = 0) {
        int loudest = 0;
        for (int16_t v : Samples(from)) loudest = std::max(loudest, std::abs(int(v)));
        return loudest;
    }

    fs::path dir, out;
};

constexpr int kAudible = 1000;

TEST_F(SdlSound, SyncEffectPlaysToItsEndAndComesOut) {
    std::string path = (dir / "aha.wav").string();
    EXPECT_EQ(sndPlaySoundA(path.c_str(), SND_SYNC_NODEFAULT), 1);
    EXPECT_EQ(Mix_Playing(-1), 0) << "returned while the effect still sounds";
    EXPECT_GT(Loudest(), kAudible);
}

// Long enough that no pause of a loaded machine outlasts it.
TEST_F(SdlSound, AsyncEffectReturnsWhileItSounds) {
    WriteSilentWave(dir / "long.wav", 8000, 30 * 8000);
    EXPECT_EQ(sndPlaySoundA((dir / "LONG.wav").c_str(), SND_ASYNC_NODEFAULT), 1);
    EXPECT_EQ(Mix_Playing(-1), 1);
}

// Started from the mixer's own callback, so that the cut falls at a known
// point of the output whatever the machine is doing.
struct Cut {
    std::string quiet;
    std::atomic<size_t> loudFrames{0};
    std::atomic<bool> done{false};
};

void CutAfterHalfASecond(void* data, Uint8* stream, int len) {
    auto* cut = static_cast<Cut*>(data);
    if (cut->done) return;
    auto* s = reinterpret_cast<int16_t*>(stream);
    for (int i = 0; i < len / 4; ++i) cut->loudFrames += s[2 * i] != 0;
    if (cut->loudFrames >= size_t(kRate) / 2) {
        sndPlaySoundA(cut->quiet.c_str(), SND_ASYNC_NODEFAULT);
        cut->done = true;
    }
}

// A loud effect cut off by a silent one half a second in: the new one takes
// over at once, and the old one fades out within 5 ms instead of stepping
// the output straight down to nothing, which clicks.
TEST_F(SdlSound, EffectCutOffByTheNextFadesOutWithoutAStep) {
    constexpr int16_t kLevel = 16000;
    WriteLevelWave(dir / "loud.wav", kRate, 2, 2 * kRate, kLevel);
    WriteLevelWave(dir / "quiet.wav", kRate, 2, kRate / 2, 0);
    Cut cut;
    cut.quiet = (dir / "quiet.wav").string();
    ASSERT_EQ(sndPlaySoundA(cut.quiet.c_str(), SND_SYNC_NODEFAULT), 1);  // loaded before the callback needs it
    Mix_SetPostMix(CutAfterHalfASecond, &cut);
    ASSERT_EQ(sndPlaySoundA((dir / "loud.wav").c_str(), SND_ASYNC_NODEFAULT), 1);
    AwaitAudio([&] { return cut.done && Mix_Playing(-1) == 0; });
    Mix_SetPostMix(nullptr, nullptr);
    ASSERT_TRUE(cut.done);
    std::vector<int16_t> s = Samples();
    size_t onset = 0;
    while (onset < s.size() / 2 && s[2 * onset] < kLevel) ++onset;
    ASSERT_LT(onset, s.size() / 2) << "the loud effect never came out";
    size_t at = onset;
    while (at < s.size() / 2 && s[2 * at] == kLevel) ++at;
    ASSERT_GE(at - onset, size_t(kRate) / 2) << "cut off before the callback cut it";
    int step = 0;
    size_t fading = 0;
    for (size_t i = at; i < s.size() / 2; ++i) {
        step = std::max(step, std::abs(s[2 * i] - s[2 * i - 2]));
        fading += s[2 * i] != 0;
    }
    std::printf("cut-off effect: largest step %d, faded over %zu frames\n", step, fading);
    EXPECT_LT(step, kLevel / 20) << "the cut-off effect stopped dead";
    EXPECT_LE(fading, size_t(kRate) * 5 / 1000) << "the cut-off effect still sounds";
}

TEST_F(SdlSound, MissingEffectIsSilentAndReturnsAtOnce) {
    std::string path = (dir / "nothere.wav").string();
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(sndPlaySoundA(path.c_str(), SND_SYNC_NODEFAULT), 0);
    EXPECT_EQ(sndPlaySoundA(path.c_str(), SND_ASYNC_NODEFAULT), 0);
    // Nothing to wait for; a wait for the fallback bound would take seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_LT(Loudest(), kAudible);
}

TEST_F(SdlSound, TuneOpenedFromTheCurrentFolderComesOut) {
    ASSERT_EQ(mciSendStringA("close all", nullptr, 0, nullptr), 0);  // harmless with nothing open
    ASSERT_EQ(mciSendStringA("open tune.mid alias MIDI", nullptr, 0, nullptr), 0);
    std::uintmax_t before = Written();
    ASSERT_EQ(mciSendStringA("play MIDI notify", nullptr, 0, nullptr), 0);
    // The whole tune, however long the machine takes to render it.
    AwaitAudio([] { return !sdl::TunePlaying(); });
    EXPECT_FALSE(sdl::TunePlaying());
    EXPECT_GT(Loudest(before), kAudible);
}

// A tune of two minutes: still playing however late the test looks.
TEST_F(SdlSound, CloseAllStopsTheTuneAndAFailedOpenLeavesNothingToPlay) {
    fs::copy_file(fs::path(GAME_DIR) / "Music__1.mid", dir / "long.mid");
    ASSERT_EQ(mciSendStringA("open long.mid alias MIDI", nullptr, 0, nullptr), 0);
    ASSERT_EQ(mciSendStringA("play MIDI notify", nullptr, 0, nullptr), 0);
    EXPECT_TRUE(sdl::TunePlaying());
    EXPECT_EQ(mciSendStringA("close all", nullptr, 0, nullptr), 0);
    EXPECT_FALSE(sdl::TunePlaying());
    // The game's way of stopping: a tune named one blank, which is no file.
    EXPECT_NE(mciSendStringA("open  .mid alias MIDI", nullptr, 0, nullptr), 0);
    EXPECT_NE(mciSendStringA("play MIDI notify", nullptr, 0, nullptr), 0);
    EXPECT_FALSE(sdl::TunePlaying());
}

TEST_F(SdlSound, NoDeviceMeansSilenceNotACrash) {
    setenv("SDL_AUDIODRIVER", "nosuchdriver", 1);
    std::string path = (dir / "aha.wav").string();
    EXPECT_EQ(sndPlaySoundA(path.c_str(), SND_SYNC_NODEFAULT), 0);
    EXPECT_NE(mciSendStringA("open tune.mid alias MIDI", nullptr, 0, nullptr), 0);
    EXPECT_NE(mciSendStringA("play MIDI notify", nullptr, 0, nullptr), 0);
    EXPECT_EQ(mciSendStringA("close all", nullptr, 0, nullptr), 0);
}

// The menu and the end of a match are paced by synchronous effects: with no
// device they must still take the wave's length, or one press of a key runs
// through the whole menu. Nothing to wait for without a playable file.
TEST_F(SdlSound, NoDeviceSyncEffectStillTakesItsLength) {
    setenv("SDL_AUDIODRIVER", "nosuchdriver", 1);
    constexpr int kSlowRate = 8000, kMs = 1000;
    WriteSilentWave(dir / "long.wav", kSlowRate, kSlowRate * kMs / 1000);
    std::ofstream(dir / "junk.wav") << "not a wave";
    using Clock = std::chrono::steady_clock;
    auto took = [](const fs::path& p, uint32_t flags) {
        auto start = Clock::now();
        sndPlaySoundA(p.c_str(), flags);
        return Clock::now() - start;
    };
    EXPECT_GE(took(dir / "LONG.wav", SND_SYNC_NODEFAULT), std::chrono::milliseconds(kMs));
    // Returning before the wave's length is all that "at once" needs here.
    EXPECT_LT(took(dir / "long.wav", SND_ASYNC_NODEFAULT), std::chrono::milliseconds(kMs));
    EXPECT_LT(took(dir / "junk.wav", SND_SYNC_NODEFAULT), std::chrono::milliseconds(kMs));
    EXPECT_LT(took(dir / "none.wav", SND_SYNC_NODEFAULT), std::chrono::milliseconds(kMs));
}

// The tune's commands sent from the mixer's own callback, so that each play
// lands at a known frame of the output: after the buffer in which it is sent.
struct Replays {
    std::vector<int16_t> out;       // everything the device got, stereo
    std::vector<size_t> starts;     // frames where a play took effect
    std::atomic<bool> done{false};
    bool waitingForEnd = false;
};

void Replay(Replays& r) {
    mciSendStringA("close all", nullptr, 0, nullptr);
    mciSendStringA("open Opening.mid alias MIDI", nullptr, 0, nullptr);
    mciSendStringA("play MIDI notify", nullptr, 0, nullptr);
    r.starts.push_back(r.out.size() / 2);
}

// A fresh play; one more 20 s in (the title's tune stopped for a match);
// one more 5 s later, left to play to its end and played again (a loop).
void DriveReplays(void* data, Uint8* stream, int len) {
    auto& r = *static_cast<Replays*>(data);
    if (r.done) return;
    auto* s = reinterpret_cast<int16_t*>(stream);
    r.out.insert(r.out.end(), s, s + len / 2);
    size_t now = r.out.size() / 2, since = r.starts.empty() ? 0 : now - r.starts.back();
    switch (r.starts.size()) {
    case 0: Replay(r); break;
    case 1: if (since >= size_t(20 * kRate)) Replay(r); break;
    case 2:
        if (since >= size_t(5 * kRate)) Replay(r), r.waitingForEnd = true;
        break;
    case 3:
        if (r.waitingForEnd && !sdl::TunePlaying()) Replay(r), r.waitingForEnd = false;
        break;
    default:
        r.done = since >= size_t(5 * kRate);
    }
}

// Every play after an open starts the tune at its first tick, whatever came
// before: nothing, a stop 20 s in, the tune's own end. Heard as the same
// first seconds, and no library line on stderr on the way.
TEST_F(SdlSound, EveryPlayStartsTheTuneFromItsFirstTick) {
    fs::copy_file(fs::path(GAME_DIR) / "Opening.mid", dir / "opening.MID");
    testing::internal::CaptureStderr();
    ASSERT_EQ(mciSendStringA("open Opening.mid alias MIDI", nullptr, 0, nullptr), 0);  // opens the device
    Replays r;
    Mix_SetPostMix(DriveReplays, &r);
    AwaitAudio([&] { return r.done.load(); });
    Mix_SetPostMix(nullptr, nullptr);
    sdl::CloseAudio();
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(r.done);
    auto firstSeconds = [&](size_t at) {
        constexpr size_t kFrames = size_t(4 * kRate);
        std::vector<int16_t> mono(kFrames);
        for (size_t i = 0; i < kFrames; ++i) mono[i] = int16_t((r.out[2 * (at + i)] + r.out[2 * (at + i) + 1]) / 2);
        return mono;
    };
    std::vector<int16_t> fresh = firstSeconds(r.starts[0]);
    EXPECT_GT(*std::max_element(fresh.begin(), fresh.end()), kAudible) << "the tune did not come out";
    for (auto [name, k] : {std::pair{"after a stop 20 s in", 1}, std::pair{"after its end", 3}}) {
        double corr = Correlation(fresh, firstSeconds(r.starts[size_t(k)]));
        std::printf("%s: correlation %.3f with a fresh start\n", name, corr);
        EXPECT_GT(corr, 0.9) << name << ": the tune did not start from its first tick";
    }
    EXPECT_EQ(err, "");
}

// "close all" stops a tune played again as it does a fresh one.
TEST_F(SdlSound, CloseAllStopsAReusedTune) {
    fs::copy_file(fs::path(GAME_DIR) / "Music__1.mid", dir / "long.mid");
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(mciSendStringA("open long.mid alias MIDI", nullptr, 0, nullptr), 0);
        ASSERT_EQ(mciSendStringA("play MIDI notify", nullptr, 0, nullptr), 0);
        EXPECT_TRUE(sdl::TunePlaying());
        EXPECT_EQ(mciSendStringA("close all", nullptr, 0, nullptr), 0);
        EXPECT_FALSE(sdl::TunePlaying());
    }
    EXPECT_NE(mciSendStringA("play MIDI notify", nullptr, 0, nullptr), 0) << "closed, yet still open";
}

// A soundfont named but missing leaves the music silent, said in one line.
TEST_F(SdlSound, MissingSoundFontIsSaidOnceAndTunesStaySilent) {
    ASSERT_EQ(mciSendStringA("open tune.mid alias MIDI", nullptr, 0, nullptr), 0);
    sdl::CloseAudio();
    setenv("SDL_SOUNDFONTS", (dir / "nowhere.sf2").c_str(), 1);
    testing::internal::CaptureStderr();
    EXPECT_NE(mciSendStringA("open tune.mid alias MIDI", nullptr, 0, nullptr), 0);
    EXPECT_NE(mciSendStringA("play MIDI notify", nullptr, 0, nullptr), 0);
    EXPECT_NE(mciSendStringA("open tune.mid alias MIDI", nullptr, 0, nullptr), 0);
    std::string err = testing::internal::GetCapturedStderr();
    unsetenv("SDL_SOUNDFONTS");
    EXPECT_FALSE(sdl::TunePlaying());
    size_t lines = 0;
    for (size_t at = err.find("garonpa: "); at != std::string::npos; at = err.find("garonpa: ", at + 1)) ++lines;
    EXPECT_EQ(lines, 1u) << err;
    EXPECT_NE(err.find("garonpa: no soundfont"), std::string::npos) << err;
}

// Every effect and tune of the game must be a file the mixer can play.
TEST_F(SdlSound, GameFilesLoad) {
    ASSERT_TRUE(ChDir(GAME_DIR));
    for (const char* effect : {"aha", "ohy", "Gesi_b", "u1", "n1", "y1", "k1"}) {
        std::string path = std::string(GAME_DIR) + "/" + effect + ".wav";
        EXPECT_EQ(sndPlaySoundA(path.c_str(), SND_ASYNC_NODEFAULT), 1) << effect;
    }
    for (const char* tune : {"Opening", "Music__1"}) {
        std::string open = std::string("open ") + tune + ".mid alias MIDI";
        EXPECT_EQ(mciSendStringA(open.c_str(), nullptr, 0, nullptr), 0) << tune;
    }
}

}  // namespace
