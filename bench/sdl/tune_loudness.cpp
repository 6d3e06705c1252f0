// Loudness of the game's tunes as the mixer plays them (disk audio, faster
// than real time): each track alone against the lead, and the whole tune
// per section (a 4-bar intro, then 8-bar sections). Run by hand:
//   garonpa_tune_loudness [folder [music volume 0-128]]
// (default: the built program folder at the game's own music volume, 32).
#include <SDL2/SDL_mixer.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "platform/sdl/audio.h"
#include "platform/sound.h"
#include "tests/sdl/loudness.h"
#include "tests/sdl/tune_playing.h"

namespace fs = std::filesystem;

namespace {

constexpr double kRate = 44100;
std::vector<int16_t> gMix;
constexpr int kGameVolume = 32;
int gVolume = kGameVolume;

// Another volume scales what the game's own gives, as the mixer's did.
void OnMix(int, void* stream, int len, void*) {
    auto* s = static_cast<int16_t*>(stream);
    for (int i = 0; i < len / 2; ++i)
        gMix.push_back(int16_t(std::clamp(s[i] * gVolume / kGameVolume, -32768, 32767)));
}

std::vector<int16_t> Render(const fs::path& dir, const std::string& file) {
    ChDir(dir.string());
    gMix.clear();
    std::string open = "open " + file + " alias MIDI";
    if (mciSendStringA(open.c_str(), nullptr, 0, nullptr) != 0) std::fprintf(stderr, "cannot open %s\n", file.c_str());
    Mix_RegisterEffect(MIX_CHANNEL_POST, OnMix, nullptr, nullptr);
    mciSendStringA("play MIDI notify", nullptr, 0, nullptr);
    while (sdl::TunePlaying()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    sdl::CloseAudio();
    return gMix;
}

// Big-endian, as MIDI files store numbers: 00 00 01 2C gives 300. The caller keeps at + n within
// b.
uint32_t Be(const std::string& b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | uint8_t(b[at + size_t(i)]);
    return v;
}

// The tracks of a format 1 file: the first (tempo) and one other.
std::vector<std::string> Chunks(const std::string& b) {
    std::vector<std::string> out;
    // 14 skips the MThd chunk, 8 bytes of header and 6 of data. Pieces keep their own 8-byte
    // headers so that main can join them into a new file.
    for (size_t at = 14; at + 8 <= b.size();) {
        size_t len = Be(b, at + 4, 4);
        out.push_back(b.substr(at, 8 + len));
        at += 8 + len;
    }
    return out;
}

std::string TrackName(const std::string& chunk) {
    // The name meta event opens each of the game's tracks: 00 FF 03 len text.
    if (chunk.size() > 12 && uint8_t(chunk[9]) == 0xFF && chunk[10] == 3) return chunk.substr(12, uint8_t(chunk[11]));
    return "?";
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    fs::path folder = argc > 1 ? argv[1] : GAME_DIR;
    if (argc > 2) gVolume = std::atoi(argv[2]);
    fs::path tmp = fs::temp_directory_path() / ("garonpa-loudness-" + std::to_string(::getpid()));
    fs::create_directories(tmp);
    struct Tune {
        const char* file;
        int bars;
        double loopMs;
    };
    for (const Tune& t : {Tune{"Opening.mid", 40, 83478.0}, Tune{"Music__1.mid", 80, 132683.0}}) {
        std::ifstream in(FindNoCase((folder / t.file).string()), std::ios::binary);
        std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> chunks = Chunks(b);
        std::printf("%s\n", t.file);
        double lead = 0;
        for (size_t k = 1; k < chunks.size(); ++k) {
            // Bytes 10 and 11 hold the track count, here replaced by 2; the time division follows.
            // chunks[0] goes along because it sets the tempo. The braces make a string of the two
            // bytes 0 and 2.
            std::string one = b.substr(0, 10) + std::string{0, 2} + b.substr(12, 2) + chunks[0] + chunks[k];
            // The temporary stream closes at the end of this statement, so the file is complete
            // before Render opens it.
            std::ofstream(tmp / "stem.mid", std::ios::binary) << one;
            std::vector<int16_t> s = Render(tmp, "stem.mid");
            double l = loudness::Gated(loudness::WeightedPower(s, kRate), 0, s.size() / 2, kRate);
            if (k == 1) lead = l;
            std::printf("  %-8s %6.1f LUFS  %+5.1f LU against the lead\n", TrackName(chunks[k]).c_str(), l, l - lead);
        }
        std::vector<int16_t> all = Render(folder, t.file);
        std::vector<double> power = loudness::WeightedPower(all, kRate);
        double bar = t.loopMs / 1000.0 / t.bars;
        std::printf("  whole    %6.1f LUFS; per section:", loudness::Gated(power, 0, power.size(), kRate));
        // For 40 bars the sections start at 0, 4, 12, 20, 28 and 36; the last is cut to 4 bars. A
        // bar there lasts 83478 / 40, about 2087 ms.
        for (int from = 0; from < t.bars; from = from == 0 ? 4 : from + 8) {
            int to = from == 0 ? 4 : std::min(t.bars, from + 8);
            std::printf(" %.1f", loudness::Gated(power, size_t(from * bar * kRate), size_t(to * bar * kRate), kRate));
        }
        size_t full = 0;
        for (int16_t v : all) full += v >= 32767 || v <= -32767;
        std::printf("\n  %zu samples at full scale\n", full);
    }
    fs::remove_all(tmp);
}
