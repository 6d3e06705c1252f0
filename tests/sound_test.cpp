// The sound module against the headless backend's sound log and frozen
// clock, and the effect and tune files the program folder ships with.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/headless/control.h"
#include "platform/sound.h"
#include "sound/game.h"
#include "sound/game_probe.h"
#include "tests/fixture.h"

namespace fs = std::filesystem;

namespace {

// Closing comes first because the alias MIDI must be free before the next open can take it.
const std::vector<std::string> kTuneStart = {"close all", "open Opening.mid alias MIDI", "play MIDI notify"};

// Each test starts with an empty sound log, so counts and indexes into it cover just the calls the
// test makes.
class SoundTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        headless::SetAutoStep(0);
        headless::SoundLog().clear();
    }

    // The media control commands logged since the last call.
    std::vector<std::string> TakeCommands() {
        // Empties the whole log, effects included, so a second call returns only what was logged
        // in between. Several tests call it just to discard the commands of the first start.
        std::vector<std::string> out;
        for (const auto& c : headless::SoundLog())
            if (c.kind == headless::SoundCall::Midi) out.push_back(c.text);
        headless::SoundLog().clear();
        return out;
    }

    // One turn of a loop at the given clock reading.
    void TurnAt(uint32_t ms) {
        headless::SetClock(ms);
        Game::MidiLoop();
    }

    std::string File(const std::string& name) { return FindNoCase(folder + "/" + name); }
};

// A file that cannot be opened yields an empty vector rather than an error, so callers check the
// path or the size before indexing.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Little-endian, as WAVE files store numbers: it starts at the highest byte, so 0x44 0xAC gives
// 0xAC44, or 44100. A truncated file makes at() throw instead of reading past the end.
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b.at(at + size_t(i));
    return v;
}

// Big-endian, as MIDI files store numbers: 0x01 0xE0 gives 480.
uint32_t Be(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | b.at(at + size_t(i));
    return v;
}

}  // namespace

struct WaitCase {
    const char* name;
    int16_t wait;
    uint32_t flags;
};

class PlayWavFlags : public SoundTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(PlayWavFlags, PlaysTheEffectFromTheProgramFolder) {
    Game::PlayWav("k1", GetParam().wait);
    ASSERT_EQ(headless::SoundLog().size(), 1u);
    const auto& call = headless::SoundLog()[0];
    EXPECT_EQ(call.kind, headless::SoundCall::Wave);
    EXPECT_EQ(call.text, folder + "/k1.wav");
    EXPECT_EQ(call.flags, GetParam().flags);
    EXPECT_FALSE(call.resolved.empty());
}

// Any wait value but 0 plays to the end (flags 2); 0 plays in the background (3).
INSTANTIATE_TEST_SUITE_P(Sound, PlayWavFlags,
                         ::testing::Values(WaitCase{"MinusOne", -1, 2}, WaitCase{"Zero", 0, 3},
                                           WaitCase{"One", 1, 2}, WaitCase{"Lowest", INT16_MIN, 2}),
                         [](const auto& p) { return std::string(p.param.name); });

// A synchronous effect holds the clock for the wave's own length, read from
// its chunks wherever they stand: writers put others ahead of the samples.
TEST_F(SoundTest, SyncEffectHoldsTheClockForItsLengthWhateverItsChunks) {
    struct Case {
        const char* name;
        std::string before;  // chunks between "fmt " and "data"
        uint32_t ms;
    };
    const std::string list = std::string("LIST") + std::string("\x05\0\0\0", 4) + "INFOx" + std::string(1, '\0');
    const Case cases[] = {
        {"plain", "", 500},
        {"a list chunk of odd length first", list, 500},
        {"a fact chunk first", std::string("fact\x04\0\0\0", 8) + std::string(4, '\0'), 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t rate = 8000, bytes = rate * c.ms / 1000 * 2;
        std::string w = "RIFF" + std::string(4, '\0') + "WAVEfmt " + std::string("\x10\0\0\0\x01\0\x01\0", 8);
        auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
        w += le32(rate) + le32(rate * 2) + std::string("\x02\0\x10\0", 4) + c.before + "data" + le32(bytes) +
             std::string(bytes, '\0');
        std::string path = folder + "/chunks.wav";
        std::ofstream(path, std::ios::binary) << w;
        headless::SetClock(1000);
        EXPECT_EQ(sndPlaySoundA(path.c_str(), SND_SYNC_NODEFAULT), 1);
        EXPECT_EQ(headless::Clock(), 1000 + c.ms);
    }
}

// Three pairs and four single names make ten calls. Canonical paths fold different spellings of
// one file together, so the set must end with seven entries.
TEST_F(SoundTest, EffectNamesIgnoreCaseAndNameSevenFiles) {
    const std::vector<std::pair<std::string, std::string>> sameFile = {
        {"AHA", "aha"}, {"ohy", "Ohy"}, {"Gesi_b", "GESI_B"}};
    for (const auto& [a, b] : sameFile) {
        Game::PlayWav(a, 0);
        Game::PlayWav(b, 0);
    }
    for (const char* name : {"u1", "n1", "y1", "k1"}) Game::PlayWav(name, 0);

    const auto& log = headless::SoundLog();
    ASSERT_EQ(log.size(), 10u);
    std::set<fs::path> files;
    for (const auto& call : log) {
        ASSERT_FALSE(call.resolved.empty()) << call.text;
        files.insert(fs::canonical(call.resolved));
    }
    // Each pair was played back to back, so pair i sits at entries 2i and 2i + 1; the third pair
    // is at 4 and 5.
    for (size_t i = 0; i < sameFile.size(); ++i)
        EXPECT_EQ(fs::canonical(log[2 * i].resolved), fs::canonical(log[2 * i + 1].resolved))
            << sameFile[i].first << " / " << sameFile[i].second;
    EXPECT_EQ(files.size(), 7u);
}

TEST_F(SoundTest, PlayMidiOpensFromTheProgramFolderAndReplacesTheTune) {
    // The open command names a bare file, so it depends on the current folder. Moving away first
    // shows that PlayMidi itself goes back to the program folder, and doing it again below shows
    // that it does so on every start.
    fs::current_path("/");
    headless::SetClock(5000);
    Game::PlayMidi("Opening", 83478);
    EXPECT_EQ(TakeCommands(), kTuneStart);
    EXPECT_TRUE(fs::equivalent(fs::current_path(), folder));
    EXPECT_EQ(fs::path(headless::PlayingTune()).filename(), "Opening.mid");
    Game::Tune t = Game::CurrentTune();
    EXPECT_EQ(t.name, "Opening");
    EXPECT_EQ(t.len, 83478);
    EXPECT_EQ(t.start, 5000u);

    fs::current_path("/");
    headless::SetClock(6000);
    Game::PlayMidi("Music__1", 132683);
    EXPECT_EQ(TakeCommands(),
              (std::vector<std::string>{"close all", "open Music__1.mid alias MIDI", "play MIDI notify"}));
    EXPECT_TRUE(fs::equivalent(fs::current_path(), folder));
    EXPECT_EQ(fs::path(headless::PlayingTune()).filename(), "Music__1.mid");
    t = Game::CurrentTune();
    EXPECT_EQ(t.len, 132683);
    EXPECT_EQ(t.start, 6000u);
    // The new length counts from the new start.
    TurnAt(6000 + 83479);
    // The 83479 ms that have passed would restart the first tune, but the second one needs more
    // than 132683.
    EXPECT_TRUE(TakeCommands().empty());
}

struct LoopCase {
    const char* name;
    uint32_t start;
};

class MidiLoopRestart : public SoundTest, public ::testing::WithParamInterface<LoopCase> {};

// The limit is strict: 83478 ms after the start nothing happens, at 83479 the tune restarts.
// Elapsed time has to be an unsigned difference. From 0xFFFFFFF0 the restart falls at clock 83463,
// a smaller number than the start, yet the difference is still 83479.
TEST_P(MidiLoopRestart, RestartsOnlyAfterMoreThanTheLoopLength) {
    const uint32_t start = GetParam().start;
    headless::SetClock(start);
    Game::PlayMidi("Opening", 83478);
    TakeCommands();

    // Unsigned sums wrap past 2^32 as the clock does.
    for (uint32_t after : {1u, 41739u, 83478u}) {
        TurnAt(start + after);
        EXPECT_TRUE(TakeCommands().empty()) << after << " ms after the start";
    }
    TurnAt(start + 83479u);
    EXPECT_EQ(TakeCommands(), kTuneStart);
    EXPECT_EQ(Game::CurrentTune().start, start + 83479u);
    EXPECT_EQ(Game::CurrentTune().len, 83478);

    // The next loop counts from the restart; a late turn restarts too.
    TurnAt(start + 83479u + 83478u);
    EXPECT_TRUE(TakeCommands().empty());
    TurnAt(start + 83479u + 90000u);
    EXPECT_EQ(TakeCommands(), kTuneStart);
}

// The wrap is put at different points of the loop. In the last case the clock reads 0xFFFFFFFF at
// 83478 ms, the last quiet turn, and 0 on the very turn that must restart.
INSTANTIATE_TEST_SUITE_P(Sound, MidiLoopRestart,
                         ::testing::Values(LoopCase{"Plain", 1000u}, LoopCase{"WrapsJustAfterStart", 0xFFFFFFF0u},
                                           LoopCase{"StartsOnTheLastMillisecond", 0xFFFFFFFFu},
                                           LoopCase{"WrapsNearTheRestart", 0xFFFFFFFFu - 83478u}),
                         [](const auto& p) { return std::string(p.param.name); });

// A length of 0 has to mean no loop at all. Taken as an ordinary length it would be exceeded on
// the next turn, and the three commands would be sent over and over.
TEST_F(SoundTest, StopWithABlankNameSilencesForGood) {
    headless::SetClock(0);
    Game::PlayMidi("Opening", 83478);
    TakeCommands();
    headless::SetClock(100);
    Game::PlayMidi(" ", 0);
    EXPECT_EQ(TakeCommands(),
              (std::vector<std::string>{"close all", "open  .mid alias MIDI", "play MIDI notify"}));
    EXPECT_TRUE(headless::PlayingTune().empty());
    EXPECT_EQ(Game::CurrentTune().len, 0);

    // 83479 is when the first tune would have looped, and 83579 is the same length counted from
    // the stop at 100. The last two readings take the clock to its end and past the wrap.
    for (uint32_t at : {83479u, 83579u, 1000000u, 0xFFFFFFFFu, 5u}) {
        TurnAt(at);
        EXPECT_TRUE(TakeCommands().empty()) << "at " << at;
    }
    EXPECT_TRUE(headless::PlayingTune().empty());
}

// The start time moves on even when the open fails, so a retry comes once per loop length and not
// on every turn. Started at 100 with length 5000, the tune is left alone at 5100 and tried again
// at 5101, which becomes the new start.
TEST_F(SoundTest, MissingTuneIsSilentYetRetriedEveryLoop) {
    headless::SetClock(100);
    Game::PlayMidi("Nowhere", 5000);
    const std::vector<std::string> attempt = {"close all", "open Nowhere.mid alias MIDI", "play MIDI notify"};
    EXPECT_EQ(TakeCommands(), attempt);
    EXPECT_TRUE(headless::PlayingTune().empty());
    EXPECT_EQ(Game::CurrentTune().name, "Nowhere");

    TurnAt(5100);
    EXPECT_TRUE(TakeCommands().empty());
    TurnAt(5101);
    EXPECT_EQ(TakeCommands(), attempt);
    EXPECT_TRUE(headless::PlayingTune().empty());
    EXPECT_EQ(Game::CurrentTune().start, 5101u);
}

// The shipped effects: 16-bit PCM mono, short, audible, no click at either end.
TEST_F(SoundTest, EffectFilesAreShortAudiblePcm) {
    for (const char* name : {"aha", "ohy", "gesi_b", "u1", "n1", "y1", "k1"}) {
        SCOPED_TRACE(name);
        std::string path = File(std::string(name) + ".wav");
        ASSERT_FALSE(path.empty());
        std::vector<uint8_t> b = ReadAll(path);
        // The fixed offsets below rely on the plainest layout: 12 bytes of RIFF header, 24 of
        // format chunk and 8 of data header, with samples from byte 44. An extra chunk before the
        // data would shift them, so the chunk names are asserted too.
        ASSERT_GE(b.size(), 44u);
        ASSERT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
        ASSERT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(Le(b, 20, 2), 1u);  // PCM
        EXPECT_EQ(Le(b, 22, 2), 1u);  // mono
        uint32_t rate = Le(b, 24, 4);
        EXPECT_TRUE(rate == 22050u || rate == 44100u) << rate;
        EXPECT_EQ(Le(b, 34, 2), 16u);
        ASSERT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
        uint32_t bytes = Le(b, 40, 4);
        // Nothing may follow the samples; this is what makes the last two bytes of the file the
        // last sample in the check for a quiet end.
        ASSERT_EQ(b.size(), 44u + bytes);

        // Two bytes a sample, one channel: 8820 bytes at 22050 Hz are 4410 samples, or 200 ms.
        double ms = 1000.0 * bytes / 2 / rate;
        if (std::string(name) == "aha") {
            // Played to its end, it paces the title menu.
            EXPECT_GE(ms, 150.0);
            EXPECT_LE(ms, 250.0);
        } else {
            EXPECT_GE(ms, 100.0);
            EXPECT_LE(ms, 600.0);
        }
        int peak = 0;
        // The cast to int16_t restores the sign, and widening to int before abs lets -32768 become
        // 32768 without overflow.
        for (size_t at = 44; at + 1 < b.size(); at += 2)
            peak = std::max(peak, std::abs(int(int16_t(Le(b, at, 2)))));
        EXPECT_GT(peak, 8000);
        EXPECT_LT(std::abs(int(int16_t(Le(b, 44, 2)))), 100);
        EXPECT_LT(std::abs(int(int16_t(Le(b, b.size() - 2, 2)))), 100);
    }
}

// The lost-ball thud must carry on small speakers and over the bass and the
// kick drum: a good part of its energy between 150 and 800 Hz, not all of it
// down low.
TEST_F(SoundTest, ThudCarriesAboveTheBass) {
    // A direct Fourier sum over the samples. Each bin costs a pass over the whole effect, which is
    // bearable because effects are short and the bins stop at 800 Hz.
    std::vector<uint8_t> b = ReadAll(File("gesi_b.wav"));
    ASSERT_GT(b.size(), 44u);
    const double rate = Le(b, 24, 4);
    std::vector<double> x;
    for (size_t at = 44; at + 1 < b.size(); at += 2) x.push_back(int16_t(Le(b, at, 2)) / 32768.0);
    // Bins up to 800 Hz only; the whole from the samples themselves (Parseval).
    const size_t n = x.size();
    double total = 0, band = 0, low = 0;
    // The squared magnitudes of all n bins add up to n times the sum of squares. For real samples
    // the upper half mirrors the lower, so half of that is comparable with the one-sided sums
    // below.
    for (double v : x) total += v * v * double(n) / 2.0;
    // Bin k stands for k * rate / n Hz. With 4410 samples at 22050 Hz the bins lie 5 Hz apart and
    // k runs to 160. Bin 0, the constant offset, is left out.
    for (size_t k = 1; double(k) * rate / double(n) <= 800; ++k) {
        double re = 0, im = 0, step = 2.0 * 3.14159265358979323846 * double(k) / double(n);
        for (size_t i = 0; i < n; ++i) re += x[i] * std::cos(step * double(i)), im -= x[i] * std::sin(step * double(i));
        double hz = double(k) * rate / double(n), e = re * re + im * im;
        // The two ranges overlap between 150 and 200 Hz, so their shares may add up to more than
        // 1.
        band += hz >= 150 ? e : 0;
        low += hz < 200 ? e : 0;
    }
    std::printf("gesi_b: %.1f%% of its energy in 150-800 Hz, %.1f%% below 200 Hz\n", 100 * band / total, 100 * low / total);
    EXPECT_GE(band / total, 0.3);
    EXPECT_LE(low / total, 0.8);
}

namespace {

// Milliseconds from the start of a Standard MIDI File to its last event,
// through its tempo changes; counts note-ons on the drum channel and others.
struct TuneFacts {
    double ms = 0;
    int drumNotes = 0;
    std::set<int> melodicChannels;
    uint32_t division = 0;  // ticks per quarter
    struct Hit {
        // Counted from the start of the tune, not from the previous event, so hits of different
        // tracks can be compared.
        uint64_t tick;
        int channel, velocity;
    };
    std::vector<Hit> hits;  // every note-on
};

// Walks the tracks one after another, collecting note-ons, tempo changes and the latest tick, and
// turns ticks into time only at the end. In a format 1 file a tempo change in one track governs
// the others, so no track can be timed alone.
TuneFacts ReadTune(const std::vector<uint8_t>& b) {
    TuneFacts f;
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "MThd");
    uint32_t format = Be(b, 8, 2), tracks = Be(b, 10, 2), division = Be(b, 12, 2);
    EXPECT_LE(format, 1u);
    EXPECT_EQ(division & 0x8000u, 0u);  // ticks per quarter, not time code
    std::vector<std::pair<uint64_t, uint32_t>> tempos;  // tick, microseconds per quarter
    uint64_t lastTick = 0;
    size_t at = 14;
    for (uint32_t t = 0; t < tracks; ++t) {
        EXPECT_EQ(std::string(b.begin() + long(at), b.begin() + long(at) + 4), "MTrk");
        size_t end = at + 8 + Be(b, at + 4, 4);
        at += 8;
        uint64_t tick = 0;
        // Lasts from event to event but starts afresh with each track, since a track cannot lean
        // on the status of the one before it.
        uint8_t status = 0;
        // Reads a variable-length number, seven bits a byte, where a set top bit means another
        // byte follows: 0x83 0x60 gives 3 * 128 + 96 = 480. It moves `at` past what it read.
        auto var = [&] {
            uint32_t v = 0;
            uint8_t c;
            do { c = b.at(at++); v = (v << 7) | (c & 0x7Fu); } while (c & 0x80u);
            return v;
        };
        while (at < end) {
            tick += var();
            // A byte without its top bit is already data: the event repeats the previous status,
            // so nothing is consumed here.
            if (b.at(at) & 0x80u) status = b.at(at++);
            if (status == 0xFF) {
                uint8_t type = b.at(at++);
                uint32_t len = var();
                // The tempo is read without moving `at`; the step by len below then skips the body
                // of any meta event, known or not.
                if (type == 0x51) tempos.push_back({tick, Be(b, at, 3)});
                at += len;
            } else if (status == 0xF0 || status == 0xF7) {
                // The right side of += is evaluated first, so the bytes var() consumes for the
                // length are counted as well as the body.
                at += var();
            } else {
                int channel = status & 0x0F, kind = status >> 4;
                uint8_t d1 = b.at(at++);
                // Program change and channel pressure carry one data byte, other channel messages
                // two. Reading the wrong number would put every later event of the track out of
                // step.
                uint8_t d2 = (kind == 0xC || kind == 0xD) ? 0 : b.at(at++);
                // A note-on with velocity 0 is a note-off by convention, so it is not a hit.
                if (kind == 0x9 && d2 > 0) {
                    f.hits.push_back({tick, channel, d2});
                    // Channels count from 0 here, so 9 is the tenth, the drum channel of General
                    // MIDI.
                    if (channel == 9) ++f.drumNotes;
                    else f.melodicChannels.insert(channel);
                }
                (void)d1;
            }
        }
        lastTick = std::max(lastTick, tick);
        at = end;
    }
    f.division = division;
    // Each track begins again at tick 0, so changes gathered from several tracks may be out of
    // order.
    std::sort(tempos.begin(), tempos.end());
    uint64_t from = 0;
    uint32_t us = 500000;  // the default before any tempo event
    for (const auto& [tick, tempo] : tempos) {
        if (tick >= lastTick) break;
        // Each stretch is timed at the tempo in force before the change: 480 ticks at 500000
        // microseconds a quarter and 480 ticks a quarter take 500 ms.
        f.ms += double(tick - from) * us / division / 1000.0;
        from = tick;
        us = tempo;
    }
    // The stretch from the last tempo change that counted to the last event; with no changes at
    // all this is the whole tune.
    f.ms += double(lastTick - from) * us / division / 1000.0;
    return f;
}

}  // namespace

// Each tune ends a little before its loop length, so the restart follows
// its close instead of cutting it off; and it is a band, not a test tone.
TEST_F(SoundTest, TunesEndJustBeforeTheirLoopLength) {
    for (const auto& [name, loop] : {std::pair<const char*, double>{"Opening.mid", 83478.0},
                                     std::pair<const char*, double>{"Music__1.mid", 132683.0}}) {
        SCOPED_TRACE(name);
        std::string path = File(name);
        ASSERT_FALSE(path.empty());
        TuneFacts f = ReadTune(ReadAll(path));
        EXPECT_LT(f.ms, loop);
        // At most two seconds of silence may precede the restart: Opening.mid has to end after
        // 81478 ms and before 83478.
        EXPECT_GT(f.ms, loop - 2000.0);
        EXPECT_GT(f.drumNotes, 0);
        EXPECT_GE(f.melodicChannels.size(), 3u);
    }
}

// Played with dynamics: the lead accents the downbeat over the notes between
// the beats and varies its strength along a phrase, and one section (of a
// 4-bar intro and then 8 bars each) is played clearly softer than the rest.
TEST_F(SoundTest, TunesAccentTheBeatAndHaveAQuieterSection) {
    for (const char* name : {"Opening.mid", "Music__1.mid"}) {
        SCOPED_TRACE(name);
        TuneFacts f = ReadTune(ReadAll(File(name)));
        const uint64_t bar = 4u * f.division;
        double down = 0, off = 0;
        int downs = 0, offs = 0;
        std::set<int> leadVelocities;
        std::map<uint64_t, std::pair<double, int>> sections;  // first bar: sum, count
        for (const auto& h : f.hits) {
            // Integer division rounds down to the section's first bar: bars 0 to 3 give 0, bars 4
            // to 11 give 4, and bar 13 gives 4 + 9 / 8 * 8 = 12.
            uint64_t b = h.tick / bar, section = b < 4 ? 0 : 4 + (b - 4) / 8 * 8;
            sections[section].first += h.velocity, ++sections[section].second;
            // The section sums above take in every channel; from here on only channel 0, the lead,
            // counts.
            if (h.channel != 0) continue;
            leadVelocities.insert(h.velocity);
            if (h.tick % bar == 0) down += h.velocity, ++downs;
            // Lead notes on the second, third or fourth beat fall in neither group, so the
            // comparison is between downbeats and notes off the beat.
            if (h.tick % f.division != 0) off += h.velocity, ++offs;
        }
        ASSERT_GT(downs, 0);
        ASSERT_GT(offs, 0);
        EXPECT_GE(down / downs, off / offs + 8.0);
        EXPECT_GE(leadVelocities.size(), 6u);
        std::vector<double> means;
        for (const auto& [first, sc] : sections) means.push_back(sc.first / sc.second);
        std::sort(means.begin(), means.end());
        // The softest section is held against the median, which one quiet section hardly moves:
        // with a median of 80 its mean velocity may be at most 68.
        EXPECT_LE(means.front(), 0.85 * means[means.size() / 2]);
    }
}
