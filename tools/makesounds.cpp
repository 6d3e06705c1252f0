// Writes the game's seven wave effects and two MIDI tunes into a folder:
//   makesounds <folder>
// Everything is synthesised or composed here; the output is committed in
// sound/data/ and the build copies it into the program folder.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------- effects

constexpr int kRate = 22050;

using Wave = std::vector<double>;

int Samples(double seconds) { return int(std::lround(seconds * kRate)); }

// Adds part at the given time. Each part's first millisecond and last 8
// ride a ramp, so a note cut short or a plucked onset never clicks.
void Mix(Wave& into, const Wave& part, double atSeconds, double gain = 1.0) {
    size_t at = size_t(Samples(atSeconds));
    if (into.size() < at + part.size()) into.resize(at + part.size(), 0.0);
    double in = Samples(0.001), out = Samples(0.008);
    for (size_t i = 0; i < part.size(); ++i) {
        double left = double(part.size() - 1 - i);
        double ramp = std::min({1.0, double(i) / in, left / out});
        into[at + i] += gain * ramp * part[i];
    }
}

// A short linear rise then an exponential fall; the rise keeps the onset
// from clicking.
double Envelope(double t, double attack, double decay) {
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// A tone whose pitch follows freq(t). Partials are given as (multiple,
// amplitude, decay factor): higher partials may die away faster, which
// keeps bright sounds from turning harsh.
struct Partial {
    double mult, amp, decayScale;
};

Wave Tone(double seconds, const std::function<double(double)>& freq,
          const std::vector<Partial>& partials, double attack, double decay) {
    Wave w(size_t(Samples(seconds)), 0.0);
    double phase = 0.0;
    for (size_t i = 0; i < w.size(); ++i) {
        double t = double(i) / kRate;
        double v = 0.0;
        for (const Partial& p : partials)
            // Partials past the Nyquist limit would fold back as harsh noise.
            if (p.mult * freq(t) < 0.45 * kRate) v += p.amp * std::sin(p.mult * phase) * Envelope(t, attack, decay * p.decayScale);
        w[i] = v;
        phase += 2.0 * kPi * freq(t) / kRate;
    }
    return w;
}

// Plucked string (Karplus-Strong): noise in a delay line, averaged on each
// pass, which gives a soft natural decay.
Wave Pluck(double seconds, double freq, uint32_t seed) {
    Wave w(size_t(Samples(seconds)), 0.0);
    size_t n = size_t(std::lround(kRate / freq));
    std::vector<double> line(n);
    for (double& v : line) {
        seed = seed * 1664525u + 1013904223u;
        v = double(seed >> 8) / double(1u << 24) * 2.0 - 1.0;
    }
    // Smoothed noise gives a rounder, less scratchy onset.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t k = 1; k < n; ++k) line[k] = 0.5 * (line[k] + line[k - 1]);
    // No offset: the averaging would keep it as a slow thump.
    double mean = 0.0;
    for (double v : line) mean += v / double(n);
    for (double& v : line) v -= mean;
    for (size_t i = 0; i < w.size(); ++i) {
        size_t k = i % n;
        double out = line[k];
        line[k] = 0.497 * (line[k] + line[(k + 1) % n]);
        w[i] = out;
    }
    return w;
}

// Noise through a one-pole low-pass, for the body of a thud or a crunch.
Wave Noise(double seconds, double smoothing, double attack, double decay, uint32_t seed) {
    Wave w(size_t(Samples(seconds)), 0.0);
    double y = 0.0;
    for (size_t i = 0; i < w.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        double x = double(seed >> 8) / double(1u << 24) * 2.0 - 1.0;
        y += (x - y) * smoothing;
        w[i] = y * Envelope(double(i) / kRate, attack, decay);
    }
    return w;
}

double Note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Every effect's peak: with the music's volume in the mixer, their sum stays
// under full scale.
constexpr double kPeak = 0.72;

// Scales to the given peak and fades the last few milliseconds to silence,
// so the effect ends without a click whatever the envelopes left.
void Finish(Wave& w, double peak) {
    double top = 0.0;
    for (double v : w) top = std::max(top, std::fabs(v));
    if (top > 0.0)
        for (double& v : w) v *= peak / top;
    size_t fade = std::min(w.size(), size_t(Samples(0.012)));
    for (size_t i = 0; i < fade; ++i) w[w.size() - 1 - i] *= double(i) / double(fade);
}

// Rounds the peaks off, so that the body of a short hit sounds nearly as
// loud as its onset and the effect carries over the music. Higher drive,
// rounder.
void Round(Wave& w, double drive) {
    Finish(w, 1.0);
    for (double& v : w) v = std::tanh(drive * v) / std::tanh(drive);
}

void PutLe(std::string& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(char(uint8_t(v >> (8 * i))));
}

// A canonical 44-byte header: 16-bit PCM, mono.
bool WriteWav(const std::string& path, const Wave& w) {
    std::string b = "RIFF";
    uint32_t data = uint32_t(w.size() * 2);
    PutLe(b, 36 + data, 4);
    b += "WAVEfmt ";
    PutLe(b, 16, 4);
    PutLe(b, 1, 2);  // PCM
    PutLe(b, 1, 2);  // mono
    PutLe(b, kRate, 4);
    PutLe(b, kRate * 2, 4);
    PutLe(b, 2, 2);
    PutLe(b, 16, 2);
    b += "data";
    PutLe(b, data, 4);
    for (double v : w) {
        long s = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        PutLe(b, uint32_t(int32_t(s)), 2);
    }
    std::ofstream out(path, std::ios::binary);
    out.write(b.data(), std::streamsize(b.size()));
    return bool(out);
}

const std::vector<Partial> kSoft = {{1, 1.0, 1.0}, {2, 0.25, 0.6}, {3, 0.12, 0.4}};
const std::vector<Partial> kHollow = {{1, 1.0, 1.0}, {3, 0.33, 0.7}, {5, 0.15, 0.5}, {7, 0.07, 0.4}};
const std::vector<Partial> kBell = {{1, 1.0, 1.0}, {2.76, 0.45, 0.45}, {5.40, 0.22, 0.25}, {8.93, 0.08, 0.15}};

// "aha": a quick upward two-note blip; short enough to pace the menu.
Wave Aha() {
    Wave w;
    Mix(w, Tone(0.07, [](double) { return Note(81); }, kSoft, 0.004, 0.05), 0.0);
    Mix(w, Tone(0.13, [](double) { return Note(88); }, kSoft, 0.004, 0.06), 0.055);
    Finish(w, kPeak);
    return w;
}

// "ohy": a cheerful rising major arpeggio landing on a held top note.
Wave Ohy() {
    Wave w;
    const int notes[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i) {
        int n = notes[i];
        Mix(w, Tone(0.09, [n](double) { return Note(n); }, kHollow, 0.004, 0.07), 0.055 * i);
    }
    Mix(w, Tone(0.24, [](double t) { return Note(84) * (1.0 + 0.006 * std::sin(2 * kPi * 7 * t)); },
                kHollow, 0.005, 0.12),
        0.165);
    Finish(w, kPeak);
    return w;
}

// "gesi_b": a low thud, pitch falling like a drum hit, with a knock and a
// muffled crunch above it: the low part alone is lost under the bass and on
// small speakers, the knock carries the impact.
Wave GesiB() {
    Wave w;
    Mix(w, Tone(0.36, [](double t) { return 70.0 + 110.0 * std::exp(-t / 0.045); },
                {{1, 1.0, 1.0}, {2, 0.3, 0.5}}, 0.003, 0.11),
        0.0, 0.6);
    Mix(w, Tone(0.22, [](double t) { return 240.0 + 260.0 * std::exp(-t / 0.03); },
                {{1, 1.0, 1.0}, {1.5, 0.5, 0.6}, {2.3, 0.3, 0.4}}, 0.002, 0.08),
        0.0, 1.0);
    Mix(w, Noise(0.14, 0.25, 0.002, 0.045, 12345u), 0.0, 0.8);
    Round(w, 3.0);
    Finish(w, kPeak);
    return w;
}

// "u1" (dung): two sagging low notes, the glummest of the catches.
Wave U1() {
    Wave w;
    auto sag = [](double from) {
        return [from](double t) { return from * (1.0 - 0.06 * t / 0.2) * (1.0 + 0.01 * std::sin(2 * kPi * 6 * t)); };
    };
    Mix(w, Tone(0.17, sag(Note(63)), kHollow, 0.006, 0.12), 0.0);
    Mix(w, Tone(0.26, sag(Note(58)), kHollow, 0.006, 0.13), 0.16);
    Finish(w, kPeak);
    return w;
}

// "n1" (meat): a warm mellow two-stroke "bop", mid-range.
Wave N1() {
    const std::vector<Partial> marimba = {{1, 1.0, 1.0}, {4, 0.18, 0.2}, {10, 0.05, 0.08}};
    Wave w;
    Mix(w, Tone(0.10, [](double) { return Note(67); }, marimba, 0.003, 0.05), 0.0);
    Mix(w, Tone(0.16, [](double) { return Note(72); }, marimba, 0.003, 0.06), 0.075);
    Finish(w, kPeak);
    return w;
}

// "y1" (vegetable): a crisp crunch followed by a plucked upward pair.
Wave Y1() {
    Wave w;
    Mix(w, Noise(0.05, 0.6, 0.001, 0.012, 777u), 0.0, 0.35);
    Mix(w, Pluck(0.10, Note(76), 4242u), 0.0);
    Mix(w, Pluck(0.16, Note(81), 999u), 0.07);
    Round(w, 2.0);
    Finish(w, kPeak);
    return w;
}

// "k1" (gold): the brightest, three bell strokes climbing in fifths and
// fourths with a shimmering tail.
Wave K1() {
    Wave w;
    const int notes[] = {88, 95, 100};
    for (int i = 0; i < 3; ++i) {
        int n = notes[i];
        double len = i == 2 ? 0.33 : 0.2;
        Mix(w, Tone(len, [n](double) { return Note(n); }, kBell, 0.002, i == 2 ? 0.12 : 0.07), 0.05 * i);
    }
    Finish(w, kPeak);
    return w;
}

// ------------------------------------------------------------------ tunes

constexpr int kTicks = 480;        // per quarter note
constexpr int kEighth = kTicks / 2;
constexpr int kBar = kTicks * 4;   // 4/4 throughout

struct Event {
    int tick;
    int order;  // note-offs before note-ons on the same tick
    std::vector<uint8_t> bytes;
};

struct Track {
    std::string name;
    int channel = 0;
    int program = -1;  // -1: drums, no program change
    int volume = 100;
    int pan = 64;
    double level = 1.0;  // the current section's dynamics, scaling every velocity
    std::vector<Event> events;

    void NoteOn(int tick, int len, int key, int vel) {
        if (len <= 0) return;
        vel = std::clamp(int(std::lround(vel * level)), 1, 127);
        events.push_back({tick, 1, {uint8_t(0x90 | channel), uint8_t(key), uint8_t(vel)}});
        events.push_back({tick + len, 0, {uint8_t(0x80 | channel), uint8_t(key), 0}});
    }
};

// Melodies in a small text form: "e5:2 g5:2 r:1 f#5:3", a note name with
// octave (c4 = MIDI 60) or r for a rest, then its length in eighths.
struct Melody {
    std::vector<std::pair<int, int>> notes;  // key (-1 rest), length in ticks
    int Length() const {
        int t = 0;
        for (const auto& n : notes) t += n.second;
        return t;
    }
};

int ParseKey(const std::string& name) {
    static const std::map<char, int> steps = {{'c', 0}, {'d', 2}, {'e', 4}, {'f', 5}, {'g', 7}, {'a', 9}, {'b', 11}};
    if (name == "r") return -1;
    int key = steps.at(name[0]);
    size_t i = 1;
    while (i < name.size() && (name[i] == '#' || name[i] == 'b')) key += name[i++] == '#' ? 1 : -1;
    return key + 12 * (std::stoi(name.substr(i)) + 1);
}

Melody Parse(const std::string& text) {
    Melody m;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        size_t colon = token.find(':');
        m.notes.push_back({ParseKey(token.substr(0, colon)), std::stoi(token.substr(colon + 1)) * kEighth});
    }
    return m;
}

// Chord symbols: root name then "m", "7", "m7" or nothing.
std::vector<int> ChordTones(const std::string& sym, int* root) {
    static const std::map<char, int> steps = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    int r = steps.at(sym[0]);
    size_t i = 1;
    if (i < sym.size() && sym[i] == '#') { ++r; ++i; }
    if (i < sym.size() && sym[i] == 'b') { --r; ++i; }
    std::string kind = sym.substr(i);
    *root = r;
    std::vector<int> tones = {r, r + (kind[0] == 'm' ? 3 : 4), r + 7};
    if (kind.find('7') != std::string::npos) tones.push_back(r + 10);
    return tones;
}

// One chord over a span of the song.
struct ChordSpan {
    int tick, len;
    std::string sym;
};

// Chords per bar: "C | Am | Dm G | C", two symbols share the bar by halves.
std::vector<ChordSpan> ParseChords(const std::string& text, int start) {
    std::vector<ChordSpan> spans;
    std::istringstream bars(text);
    std::string bar;
    int tick = start;
    while (std::getline(bars, bar, '|')) {
        std::istringstream in(bar);
        std::vector<std::string> syms;
        std::string s;
        while (in >> s) syms.push_back(s);
        if (syms.empty()) continue;
        int each = kBar / int(syms.size());
        for (size_t i = 0; i < syms.size(); ++i) spans.push_back({tick + int(i) * each, each, syms[i]});
        tick += kBar;
    }
    return spans;
}

// Each chord tone placed in [low, low + 12), a compact voicing that moves
// little from chord to chord.
std::vector<int> Voicing(const std::string& sym, int low, int transpose) {
    int root;
    std::vector<int> keys;
    for (int pc : ChordTones(sym, &root)) {
        int k = low + ((pc + transpose - low) % 12 + 12) % 12;
        keys.push_back(k);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

int BassKey(const std::string& sym, int interval, int transpose) {
    int root;
    ChordTones(sym, &root);
    int k = 36 + ((root + transpose) % 12 + 12) % 12;  // C2 .. B2
    return k + interval;
}

// A section: a melody over chords, with the style of its accompaniment.
struct Section {
    std::string melody, chords;
    int drums;     // 0 none, 1 light, 2 full, 3 sparse (breakdown)
    bool fill;     // drum fill in the last bar
    bool arp;      // arpeggio counter-voice
    double level = 1.0;  // below 1: a quieter section, every part softer
};

struct Style {
    int transpose;
    int leadProgram, padProgram, bassProgram, arpProgram;
    bool driving;  // eighth-note bass and off-beat chord stabs
};

// Drum keys (General MIDI, channel 10).
constexpr int kKick = 36, kSnare = 38, kClosedHat = 42, kOpenHat = 46, kCrash = 49, kTomLo = 45, kTomHi = 50;

void Drums(Track& d, int bar, int style, bool fill, bool crash, bool driving) {
    if (style == 0) return;
    if (crash) d.NoteOn(bar, kEighth, kCrash, 90);
    bool fillBar = fill;
    for (int e = 0; e < 8; ++e) {
        int t = bar + e * kEighth;
        if (fillBar && e >= 6) continue;
        if (style == 3) {
            if (e % 2 == 0) d.NoteOn(t, kEighth / 2, kClosedHat, 50);
            if (e == 0) d.NoteOn(t, kEighth, kKick, 90);
            continue;
        }
        d.NoteOn(t, kEighth / 2, e == 7 && driving ? kOpenHat : kClosedHat, e % 2 == 0 ? 62 : 44);
        if (style == 1) {
            if (e == 0 || e == 4) d.NoteOn(t, kEighth, kKick, 80);
            continue;
        }
        if (e == 0 || e == 4 || (driving && e == 3)) d.NoteOn(t, kEighth, kKick, 100);
        if (e == 2 || e == 6) d.NoteOn(t, kEighth, kSnare, 88);
    }
    if (fillBar) {
        int t = bar + 6 * kEighth;
        int step = kEighth / 2;
        const int keys[] = {kSnare, kSnare, kTomHi, kTomLo};
        for (int i = 0; i < 4; ++i) d.NoteOn(t + i * step, step, keys[i], 70 + 8 * i);
    }
}

struct Song {
    std::vector<Track> tracks;
    uint32_t tempo;  // microseconds per quarter
    int end;         // tick of the end of every track
};

Song Compose(const std::vector<Section>& sections, const Style& st, int bars, double loopMs) {
    Song song;
    // The bar grid spans the whole loop length exactly, so the restart falls
    // on the downbeat that would follow the last bar.
    song.tempo = uint32_t(std::lround(loopMs * 1000.0 / (bars * 4)));
    // The accompaniment close under the lead, not far behind it.
    Track lead{"Lead", 0, st.leadProgram, 100, 64, 1.0, {}};
    Track pad{"Chords", 1, st.padProgram, 112, 44, 1.0, {}};
    Track bass{"Bass", 2, st.bassProgram, 96, 64, 1.0, {}};
    Track arp{"Counter", 3, st.arpProgram, 124, 84, 1.0, {}};
    Track drums{"Drums", 9, -1, 96, 64, 1.0, {}};

    int tick = 0;
    for (size_t si = 0; si < sections.size(); ++si) {
        const Section& sec = sections[si];
        bool last = si + 1 == sections.size();
        Melody mel = Parse(sec.melody);
        std::vector<ChordSpan> chords = ParseChords(sec.chords, tick);
        int length = int(chords.size()) ? chords.back().tick + chords.back().len - tick : 0;
        if (mel.Length() != length)
            std::fprintf(stderr, "section %zu: melody %d ticks, chords %d\n", si, mel.Length(), length);

        for (Track* tr : {&lead, &pad, &bass, &arp, &drums}) tr->level = sec.level;
        int t = tick;
        for (const auto& [key, len] : mel.notes) {
            // Accents on the beats, strongest on the downbeat; each 4-bar
            // phrase swells to its third bar and relaxes into its end.
            int inBar = (t - tick) % kBar, bar = (t - tick) / kBar % 4;
            int accent = inBar == 0 ? 16 : inBar == 2 * kTicks ? 9 : inBar % kTicks == 0 ? 3 : -6;
            const int swell[] = {0, 5, 10, 2};
            // Slightly detached, so repeated notes speak.
            if (key >= 0) lead.NoteOn(t, len - kEighth / 8, key + st.transpose, 82 + accent + swell[bar]);
            t += len;
        }

        for (size_t ci = 0; ci < chords.size(); ++ci) {
            const ChordSpan& c = chords[ci];
            bool finalChord = last && ci + 1 == chords.size();
            std::vector<int> v = Voicing(c.sym, 55, st.transpose);
            if (finalChord) {
                // The closing chord: everyone on the downbeat, held.
                int hold = 5 * kEighth;
                for (int k : v) pad.NoteOn(c.tick, hold, k, 80);
                bass.NoteOn(c.tick, hold, BassKey(c.sym, 0, st.transpose), 100);
                drums.NoteOn(c.tick, kEighth, kCrash, 100);
                drums.NoteOn(c.tick, kEighth, kKick, 105);
                continue;
            }
            if (st.driving) {
                // Off-beat stabs and a bouncing eighth-note bass.
                for (int e = 1; e < c.len / kEighth; e += 2)
                    for (int k : v) pad.NoteOn(c.tick + e * kEighth, kEighth / 2, k, e % 4 == 3 ? 96 : 86);
                const int pattern[] = {0, 0, 12, 0, 7, 0, 12, 7};
                for (int e = 0; e < c.len / kEighth; ++e)
                    bass.NoteOn(c.tick + e * kEighth, kEighth - 30, BassKey(c.sym, pattern[e], st.transpose),
                                e % 2 == 0 ? 100 : 78);
            } else {
                // Held chords and a walking quarter-note bass.
                for (int k : v) pad.NoteOn(c.tick, c.len - 20, k, c.tick % kBar == 0 ? 76 : 70);
                const int pattern[] = {0, 7, 12, 7};
                for (int q = 0; q < c.len / kTicks; ++q)
                    bass.NoteOn(c.tick + q * kTicks, kTicks - 40, BassKey(c.sym, pattern[q], st.transpose), 92);
            }
            if (sec.arp) {
                std::vector<int> up = Voicing(c.sym, 79, st.transpose);
                const int order[] = {0, 1, 2, 1};
                for (int e = 0; e < c.len / kEighth; ++e)
                    arp.NoteOn(c.tick + e * kEighth, kEighth - 20, up[size_t(order[e % 4]) % up.size()],
                               e % 2 == 0 ? 112 : 96);
            }
        }

        int sectionBars = length / kBar;
        for (int b = 0; b < sectionBars; ++b) {
            bool lastBar = b + 1 == sectionBars;
            if (last && lastBar) break;  // the closing chord has its own hits
            Drums(drums, tick + b * kBar, sec.drums, sec.fill && lastBar, b == 0 && sec.drums == 2,
                  st.driving);
        }
        tick += length;
    }
    if (tick != bars * kBar) std::fprintf(stderr, "song: %d bars, want %d\n", tick / kBar, bars);
    // End when the closing chord has been released, a little before the loop.
    song.end = tick - kBar + 6 * kEighth;
    song.tracks = {lead, pad, bass};
    bool anyArp = false;
    for (const Section& s : sections) anyArp = anyArp || s.arp;
    if (anyArp) song.tracks.push_back(arp);
    song.tracks.push_back(drums);
    return song;
}

void PutBe(std::string& b, uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) b.push_back(char(uint8_t(v >> (8 * i))));
}

void PutVar(std::string& b, uint32_t v) {
    uint8_t parts[5];
    int n = 0;
    do { parts[n++] = uint8_t(v & 0x7F); v >>= 7; } while (v);
    while (n--) b.push_back(char(parts[n] | (n ? 0x80 : 0)));
}

std::string Chunk(const char* id, const std::string& body) {
    std::string b = id;
    PutBe(b, uint32_t(body.size()), 4);
    return b + body;
}

std::string Meta(uint8_t type, const std::string& data) {
    std::string b = {char(0xFF), char(type)};
    PutVar(b, uint32_t(data.size()));
    return b + data;
}

std::string TrackBody(std::vector<Event> events, int end) {
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::string b;
    int at = 0;
    for (const Event& e : events) {
        PutVar(b, uint32_t(std::min(e.tick, end) - at));
        at = std::min(e.tick, end);
        b.append(e.bytes.begin(), e.bytes.end());
    }
    PutVar(b, uint32_t(end - at));
    return b + Meta(0x2F, "");
}

// Format 1: a tempo track, then one track per channel.
bool WriteMidi(const std::string& path, const Song& song, const std::string& title) {
    std::string head;
    PutBe(head, 1, 2);
    PutBe(head, uint32_t(song.tracks.size() + 1), 2);
    PutBe(head, kTicks, 2);
    std::string file = Chunk("MThd", head);

    std::string tempo;
    PutBe(tempo, song.tempo, 3);
    std::string t0;
    t0 += char(0) + Meta(0x03, title);
    t0 += char(0) + Meta(0x58, std::string{4, 2, 24, 8});
    t0 += char(0) + Meta(0x51, tempo);
    PutVar(t0, uint32_t(song.end));
    t0 += Meta(0x2F, "");
    file += Chunk("MTrk", t0);

    for (const Track& tr : song.tracks) {
        std::vector<Event> ev;
        uint8_t cc = uint8_t(0xB0 | tr.channel);
        ev.push_back({0, -3, {cc, 7, uint8_t(tr.volume)}});
        ev.push_back({0, -3, {cc, 10, uint8_t(tr.pan)}});
        ev.push_back({0, -3, {cc, 91, 40}});
        if (tr.program >= 0) ev.push_back({0, -2, {uint8_t(0xC0 | tr.channel), uint8_t(tr.program)}});
        ev.insert(ev.end(), tr.events.begin(), tr.events.end());
        std::string body = char(0) + Meta(0x03, tr.name);
        file += Chunk("MTrk", body + TrackBody(ev, song.end));
    }
    std::ofstream out(path, std::ios::binary);
    out.write(file.data(), std::streamsize(file.size()));
    return bool(out);
}

// The title tune: relaxed and bright, held chords, a glockenspiel counter-voice
// in the intro and the bridge. 40 bars over 83478 ms.
Song Opening() {
    const std::string intro = "r:8 r:8 r:8 r:4 g4:1 a4:1 b4:1 d5:1";
    const std::string a =
        "e5:2 g5:2 c6:3 b5:1  a5:2 e5:2 c5:2 e5:2  f5:3 a5:1 c6:2 a5:2  g5:3 f5:1 e5:2 d5:2 "
        "e5:2 g5:2 c6:3 d6:1  e6:2 d6:2 c6:2 a5:2  f5:2 a5:2 g5:2 b5:2  c6:6 r:2";
    const std::string b =
        "a5:1 a5:1 a5:2 c6:2 a5:2  g5:2 d5:2 g5:3 a5:1  b5:2 g5:2 e5:2 g5:2  a5:6 r:2 "
        "f5:1 f5:1 f5:2 a5:2 d6:2  e6:2 b5:2 g5:2 e5:2  f5:2 a5:2 c6:2 f6:2  g6:3 f6:1 d6:2 b5:2";
    const std::string bridge =
        "c6:4 b5:2 a5:2  a5:4 g5:2 f5:2  g5:4 e5:2 c5:2  d5:6 r:2 "
        "e5:2 a5:2 c6:2 e6:2  f6:4 e6:2 c6:2  d6:2 c6:2 a5:2 f#5:2  g5:4 a5:1 b5:1 d6:2";
    const std::string ending = "e5:2 g5:2 c6:2 e6:2  f6:2 e6:2 c6:2 a5:2  g5:2 b5:2 d6:2 f6:2  c6:5 r:3";
    const std::string aChords = "C | Am | F | G | C | Am | Dm G | C";
    std::vector<Section> s = {
        {intro, "C | F | C | G7", 1, true, true},
        {a, aChords, 2, false, false},
        {b, "F | G | Em | Am | Dm | Em | F | G7", 2, true, false},
        {a, aChords, 2, false, false},
        {bridge, "Am | F | C | G | Am | F | D7 | G", 1, true, true, 0.7},
        {ending, "C | F | G7 | C", 2, false, false},
    };
    // Ocarina lead, electric piano, fingered bass, glockenspiel; key of F.
    return Compose(s, {-7, 79, 4, 33, 9, false}, 40, 83478.0);
}

// The match tune: quicker and busier, off-beat stabs and a bouncing bass.
// 80 bars over 132683 ms.
Song Music1() {
    const std::string intro = "r:8 r:8 r:8 r:4 g5:1 a5:1 b5:1 d6:1";
    const std::string aHead =
        "c6:1 c6:1 g5:1 e5:1 g5:2 c6:2  b5:1 b5:1 g5:1 d5:1 g5:2 b5:2 "
        "a5:1 a5:1 e5:1 c5:1 e5:2 a5:1 b5:1  c6:3 a5:1 f5:4 ";
    const std::string a = aHead +
        "e5:1 f5:1 g5:2 g5:1 a5:1 g5:2  d5:1 e5:1 f5:2 f5:1 g5:1 f5:2  e5:2 f5:2 a5:2 c6:2  d6:4 b5:2 g5:2";
    const std::string a2 = aHead +
        "e6:1 d6:1 c6:2 g5:2 e5:2  d5:1 e5:1 g5:2 b5:2 d6:2  c6:2 a5:2 b5:2 d6:2  c6:6 r:2";
    const std::string b =
        "e6:3 d6:1 c6:2 a5:2  b5:3 a5:1 g5:2 e5:2  f5:2 a5:2 c6:2 f6:2  e6:6 r:2 "
        "d6:3 c6:1 a5:2 f5:2  g5:3 a5:1 b5:2 e6:2  f6:2 e6:2 c6:2 a5:2  b5:1 c6:1 d6:2 g6:4";
    const std::string c =
        "a5:1 r:1 a5:1 c6:1 r:1 a5:1 g5:2  g5:1 r:1 g5:1 b5:1 r:1 g5:1 d6:2 "
        "e6:1 r:1 e6:1 d6:1 r:1 b5:1 g5:2  a5:4 c6:2 e6:2 "
        "f6:1 r:1 f6:1 e6:1 r:1 c6:1 a5:2  b5:1 r:1 b5:1 d6:1 r:1 b5:1 g5:2  c6:2 e6:2 g6:2 e6:2  c6:4 r:4";
    const std::string d =
        "a5:4 e5:4  c6:4 b5:2 a5:2  a5:4 f5:4  c6:4 d6:2 c6:2 "
        "d6:4 a5:4  f5:4 a5:2 d6:2  d6:4 b5:2 g5:2  g5:2 a5:2 b5:2 d6:2";
    const std::string ending = "a5:2 c6:2 f6:2 a5:2  b5:2 d6:2 g6:2 f6:2  e6:2 d6:1 e6:1 g6:4  c7:4 r:4";
    const std::string aChords = "C | G | Am | F | C | G | F | G";
    const std::string a2Chords = "C | G | Am | F | C | G | F G | C";
    const std::string bChords = "Am | Em | F | C | Dm | Em | F | G";
    const std::string cChords = "F | G | Em | Am | F | G | C | C";
    std::vector<Section> s = {
        {intro, "C | C | F | G", 1, true, false},
        {a, aChords, 2, false, false},
        {a2, a2Chords, 2, true, false},
        {b, bChords, 2, false, true},
        {c, cChords, 2, true, false},
        {a, aChords, 2, false, false},
        {a2, a2Chords, 2, true, false},
        {d, "Am | Am | F | F | Dm | Dm | G | G", 3, true, true, 0.7},
        {b, bChords, 2, false, true},
        {c, cChords, 2, true, false},
        {ending, "F | G | C | C", 2, false, false},
    };
    // Square lead, bright piano stabs, synth bass, marimba counter-voice; key of D.
    return Compose(s, {-10, 80, 1, 38, 12, true}, 80, 132683.0);
}

double SongMs(const Song& s) { return double(s.end) * s.tempo / kTicks / 1000.0; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: makesounds <output folder>\n");
        return 2;
    }
    std::string dir = argv[1];
    bool ok = true;
    const std::pair<const char*, Wave> effects[] = {
        {"aha", Aha()}, {"ohy", Ohy()}, {"gesi_b", GesiB()}, {"u1", U1()},
        {"n1", N1()},   {"y1", Y1()},   {"k1", K1()},
    };
    for (const auto& [name, w] : effects) {
        double peak = 0;
        for (double v : w) peak = std::max(peak, std::fabs(v));
        std::printf("%-8s %4.0f ms  peak %.2f\n", name, 1000.0 * double(w.size()) / kRate, peak);
        ok = WriteWav(dir + "/" + name + ".wav", w) && ok;
    }
    const std::pair<const char*, Song> tunes[] = {{"Opening", Opening()}, {"Music__1", Music1()}};
    for (const auto& [name, song] : tunes) {
        std::printf("%-8s %8.0f ms\n", name, SongMs(song));
        ok = WriteMidi(dir + "/" + name + ".mid", song, name) && ok;
    }
    if (!ok) std::fprintf(stderr, "makesounds: could not write into %s\n", dir.c_str());
    return ok ? 0 : 1;
}
