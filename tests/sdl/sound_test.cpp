// Effects and tunes through the real backend into SDL's disk audio driver:
// what it plays must come out of the device as samples that are not silence.
#include <gtest/gtest.h>
#include <SDL2/SDL_mixer.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "platform/sdl/audio.h"
#include "platform/sound.h"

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

// Mono 16-bit silence of `frames` samples at `rate`.
void WriteSilentWave(const fs::path& path, int rate, int frames) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.put(char(v >> (8 * i) & 0xFF)); };
    auto u16 = [&](uint32_t v) { out.put(char(v & 0xFF)); out.put(char(v >> 8 & 0xFF)); };
    uint32_t data = uint32_t(frames) * 2u;
    out << "RIFF";
    u32(36 + data);
    out << "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(uint32_t(rate)), u32(uint32_t(rate) * 2u), u16(2), u16(16);
    out << "data";
    u32(data);
    for (int i = 0; i < frames; ++i) u16(0);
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

    // The loudest 16-bit sample the device got from byte `from` on; closes
    // the device first so that everything has reached the file.
    int Loudest(std::uintmax_t from = 0) {
        sdl::CloseAudio();
        std::ifstream in(out, std::ios::binary);
        in.seekg(std::streamoff(from));
        std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int loudest = 0;
        for (size_t i = 0; i + 1 < raw.size(); i += 2) {
            int v = int16_t(uint16_t(uint8_t(raw[i])) | uint16_t(uint8_t(raw[i + 1])) << 8);
            loudest = std::max(loudest, std::abs(v));
        }
        return loudest;
    }

    fs::path dir, out;
};

constexpr int kAudible = 1000;

TEST_F(SdlSound, SyncEffectPlaysToItsEndAndComesOut) {
    std::string path = (dir / "aha.wav").string();
    EXPECT_EQ(sndPlaySoundA(path.c_str(), SND_SYNC_NODEFAULT), 1);
    EXPECT_EQ(Mix_Playing(0), 0) << "returned while the effect still sounds";
    EXPECT_GT(Loudest(), kAudible);
}

TEST_F(SdlSound, AsyncEffectReturnsWhileItSounds) {
    std::string path = (dir / "AHA.wav").string();
    EXPECT_EQ(sndPlaySoundA(path.c_str(), SND_ASYNC_NODEFAULT), 1);
    EXPECT_EQ(Mix_Playing(0), 1);
    // A second effect takes the one channel over rather than mixing in.
    EXPECT_EQ(sndPlaySoundA(path.c_str(), SND_ASYNC_NODEFAULT), 1);
    EXPECT_EQ(Mix_Playing(-1), 1);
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
    // A second of sound at 44.1 kHz, 16-bit stereo, bounded in real time.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Written() < before + 176400 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(Loudest(before), kAudible);
}

TEST_F(SdlSound, CloseAllStopsTheTuneAndAFailedOpenLeavesNothingToPlay) {
    ASSERT_EQ(mciSendStringA("open tune.mid alias MIDI", nullptr, 0, nullptr), 0);
    ASSERT_EQ(mciSendStringA("play MIDI notify", nullptr, 0, nullptr), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(mciSendStringA("close all", nullptr, 0, nullptr), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    // The game's way of stopping: a tune named one blank, which is no file.
    EXPECT_NE(mciSendStringA("open  .mid alias MIDI", nullptr, 0, nullptr), 0);
    EXPECT_NE(mciSendStringA("play MIDI notify", nullptr, 0, nullptr), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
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
    constexpr int kRate = 8000, kMs = 1000;
    WriteSilentWave(dir / "long.wav", kRate, kRate * kMs / 1000);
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

// A restart opens the tune again: the loaded one is reused, so a changed
// file on disk does not matter, and it plays from its start once more,
// whether it had ended (the loop) or was stopped on its note (the title's
// tune, stopped for a match and opened at the next title).
TEST_F(SdlSound, ReopenedTuneIsReusedAndStartsOver) {
    for (bool toItsEnd : {true, false}) {
        SCOPED_TRACE(toItsEnd ? "after its end" : "stopped on its note");
        WriteTinyMidi(dir / "tune.MID");
        ASSERT_EQ(mciSendStringA("open tune.mid alias MIDI", nullptr, 0, nullptr), 0);
        std::uintmax_t start = Written();
        ASSERT_EQ(mciSendStringA("play MIDI notify", nullptr, 0, nullptr), 0);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // A tenth of a second into the note, or past the tune's end.
        while ((toItsEnd ? Mix_PlayingMusic() != 0 : Written() < start + 17640) &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(Mix_PlayingMusic(), toItsEnd ? 0 : 1);
        ASSERT_EQ(mciSendStringA("close all", nullptr, 0, nullptr), 0);
        std::ofstream(dir / "tune.MID", std::ios::trunc) << "no longer a tune";
        ASSERT_EQ(mciSendStringA("open TUNE.mid alias MIDI", nullptr, 0, nullptr), 0);
        std::uintmax_t before = Written();
        ASSERT_EQ(mciSendStringA("play MIDI notify", nullptr, 0, nullptr), 0);
        EXPECT_EQ(Mix_PlayingMusic(), 1);
        while (Written() < before + 88200 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_GT(Loudest(before), kAudible) << "the reused tune did not play its note again";
    }
}

// "close all" stops a reused tune as it does a fresh one.
TEST_F(SdlSound, CloseAllStopsAReusedTune) {
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(mciSendStringA("open tune.mid alias MIDI", nullptr, 0, nullptr), 0);
        ASSERT_EQ(mciSendStringA("play MIDI notify", nullptr, 0, nullptr), 0);
        EXPECT_EQ(Mix_PlayingMusic(), 1);
        EXPECT_EQ(mciSendStringA("close all", nullptr, 0, nullptr), 0);
        EXPECT_EQ(Mix_PlayingMusic(), 0);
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
    EXPECT_EQ(Mix_PlayingMusic(), 0);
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
