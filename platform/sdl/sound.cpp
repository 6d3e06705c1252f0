// Effects through SDL2_mixer's channels; tunes through one FluidSynth
// synthesiser, its soundfont loaded once when the device opens, whose output
// the mixer takes in as its music. The device opens on the first sound call;
// when it cannot, one line says why and the game runs silently, but a
// synchronous effect still takes its own length, since effects pace the game.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <alsa/asoundlib.h>
#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/files.h"
#include "platform/sdl/audio.h"
#include "platform/sound.h"
#include "platform/soundrules.h"

namespace {

enum class Device { Closed, Open, Failed };
Device gDevice = Device::Closed;
std::map<std::string, Mix_Chunk*> gChunks;  // by resolved path; null: unplayable
int gFrequency = 0, gChannels = 0;          // of the open device

// The synthesiser and its soundfont live as long as the device; null when
// no soundfont loaded.
fluid_settings_t* gSettings = nullptr;
fluid_synth_t* gSynth = nullptr;
std::string gTune;  // the MIDI file open under the alias, read at the open

// The music hook renders on the audio thread: the player it renders and the
// synthesiser's state change under this lock only. Never call the mixer
// while holding it: the mixer's own lock is taken first in the callback.
SDL_mutex* gLock = nullptr;
fluid_player_t* gPlayer = nullptr;  // the tune that plays; null: none
std::vector<int16_t> gStereo;       // the hook's scratch
std::atomic<uint64_t> gMixes{0};    // audio callbacks run since the device opened

// Effects take turns on two channels: a new effect starts on one while the
// one it cuts off fades out on the other, so that the cut does not click.
constexpr int kEffectChannels = 2;
int gEffect = 0;                  // the channel of the effect started last
uint64_t gStartedAt[kEffectChannels] = {};  // gMixes when its effect started
constexpr int kFadeMs = 4;
struct Fade {
    int left = 0, length = 0;  // frames
};
Fade gFades[kEffectChannels];

// The tunes play under the effects: louder, they drown them out and, added
// to an effect, reach full scale. The level the mix was measured at.
constexpr float kMusicGain = 0.3f;

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The ALSA library prints its failed lookups of a sound card to stderr
// itself, and FluidSynth its warnings; the game's own line says all a user needs.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
void QuietFluid(int, const char*, void*) {}

void QuietLibraries() {
    snd_lib_error_set_handler(QuietAlsa);
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, QuietFluid, nullptr);
    // The disk driver announces itself on every open.
    SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, SDL_NUM_LOG_PRIORITIES);
}

// The soundfonts to load: the user's list (split at ':' or ';', those that
// exist), else Debian's default. Says so when there is none.
std::vector<std::string> SoundFonts() {
    std::vector<std::string> fonts;
    const char* env = std::getenv("SDL_SOUNDFONTS");
    if (env && *env) {
        std::string list = env;
        size_t from = 0;
        while (from <= list.size()) {
            size_t end = list.find_first_of(":;", from);
            if (end == std::string::npos) end = list.size();
            if (end > from && Exists(list.substr(from, end - from))) fonts.push_back(list.substr(from, end - from));
            from = end + 1;
        }
        if (fonts.empty())
            std::fprintf(stderr, "garonpa: no soundfont at SDL_SOUNDFONTS=%s: music is silent\n", env);
        return fonts;
    }
    static const char* const kFonts[] = {
        "/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf3/default-GM.sf3",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2"};
    for (const char* f : kFonts)
        if (Exists(f)) return {f};
    std::fprintf(stderr, "garonpa: no soundfont found (install timgm6mb-soundfont): music is silent\n");
    return fonts;
}

void FreeSynth() {
    if (gSynth) delete_fluid_synth(gSynth);
    if (gSettings) delete_fluid_settings(gSettings);
    gSynth = nullptr;
    gSettings = nullptr;
}

// One synthesiser for every tune of the run, at the device's rate.
void MakeSynth() {
    std::vector<std::string> fonts = SoundFonts();
    if (fonts.empty()) return;
    gSettings = new_fluid_settings();
    if (gSettings) fluid_settings_setnum(gSettings, "synth.sample-rate", double(gFrequency));
    gSynth = gSettings ? new_fluid_synth(gSettings) : nullptr;
    int loaded = 0;
    for (const std::string& f : fonts)
        if (gSynth && fluid_synth_sfload(gSynth, f.c_str(), 1) != FLUID_FAILED) ++loaded;
    if (!loaded) {
        std::fprintf(stderr, "garonpa: cannot load soundfont %s: music is silent\n", fonts.front().c_str());
        FreeSynth();
        return;
    }
    fluid_synth_set_gain(gSynth, kMusicGain);
}

// The mixer's music: the synthesiser's stereo, fitted to the device's channels.
void RenderMusic(void*, Uint8* stream, int len) {
    ++gMixes;
    auto* out = reinterpret_cast<int16_t*>(stream);
    int frames = len / int(sizeof(int16_t)) / gChannels;
    SDL_LockMutex(gLock);
    if (!gPlayer) {
        SDL_UnlockMutex(gLock);
        SDL_memset(stream, 0, size_t(len));
        return;
    }
    gStereo.resize(size_t(frames) * 2);
    fluid_synth_write_s16(gSynth, frames, gStereo.data(), 0, 2, gStereo.data(), 1, 2);
    SDL_UnlockMutex(gLock);
    for (int i = 0; i < frames; ++i) {
        int16_t l = gStereo[size_t(2 * i)], r = gStereo[size_t(2 * i + 1)];
        int16_t* f = out + size_t(i) * size_t(gChannels);
        if (gChannels == 1) {
            f[0] = int16_t((int(l) + int(r)) / 2);
            continue;
        }
        f[0] = l, f[1] = r;
        for (int c = 2; c < gChannels; ++c) f[c] = 0;
    }
}

// Lowers an effect's samples to nothing over kFadeMs from its next buffer on.
void FadeOut(int, void* stream, int len, void* data) {
    auto* fade = static_cast<Fade*>(data);
    auto* s = static_cast<int16_t*>(stream);
    int frames = len / int(sizeof(int16_t)) / gChannels;
    for (int i = 0; i < frames; ++i) {
        float gain = fade->left > 0 ? float(fade->left) / float(fade->length) : 0.0f;
        if (fade->left > 0) --fade->left;
        for (int c = 0; c < gChannels; ++c) {
            int16_t& v = s[size_t(i) * size_t(gChannels) + size_t(c)];
            v = int16_t(float(v) * gain);
        }
    }
}

bool Ready() {
    if (gDevice != Device::Closed) return gDevice == Device::Open;
    QuietLibraries();
    Uint16 format = 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, AUDIO_S16SYS, 2, 1024) != 0 ||
        !Mix_QuerySpec(&gFrequency, &format, &gChannels) || format != AUDIO_S16SYS || gChannels < 1) {
        std::fprintf(stderr, "garonpa: no sound: %s\n", SDL_GetError());
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        gDevice = Device::Failed;
        return false;
    }
    gDevice = Device::Open;
    Mix_AllocateChannels(kEffectChannels);
    gLock = SDL_CreateMutex();
    gMixes = 0;
    MakeSynth();
    Mix_HookMusic(RenderMusic, nullptr);
    return true;
}

Mix_Chunk* Chunk(const std::string& path) {
    auto it = gChunks.find(path);
    if (it != gChunks.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    gChunks[path] = c;
    return c;
}

// The tune stops at once and the synthesiser forgets it: the next tune
// starts from a clean state, as on a synthesiser of its own.
void StopTune() {
    if (!gLock) return;
    SDL_LockMutex(gLock);
    if (gPlayer) {
        fluid_player_stop(gPlayer);
        delete_fluid_player(gPlayer);
        gPlayer = nullptr;
        fluid_synth_system_reset(gSynth);
    }
    SDL_UnlockMutex(gLock);
}

// Reads the file in the game's thread: the audio thread never waits on a disk.
bool OpenTune(const std::string& name) {
    StopTune();
    gTune.clear();
    if (!Ready() || !gSynth) return false;
    std::string found = FindNoCase(name);
    if (found.empty()) return false;
    std::ifstream in(found, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.compare(0, 4, "MThd") != 0) return false;
    gTune = std::move(bytes);
    return true;
}

// A new player every time: it starts at the tune's first tick, whatever the
// one before had reached.
bool PlayTune() {
    if (gTune.empty()) return false;
    StopTune();
    SDL_LockMutex(gLock);
    gPlayer = new_fluid_player(gSynth);
    bool ok = gPlayer && fluid_player_add_mem(gPlayer, gTune.data(), gTune.size()) == FLUID_OK &&
              fluid_player_play(gPlayer) == FLUID_OK;
    if (!ok && gPlayer) {
        delete_fluid_player(gPlayer);
        gPlayer = nullptr;
    }
    SDL_UnlockMutex(gLock);
    return ok;
}

// Starts the effect at once; the one it cuts off fades out, or, when not a
// sample of it has been mixed yet, goes without a sound.
bool StartEffect(Mix_Chunk* c) {
    int old = gEffect, next = (gEffect + 1) % kEffectChannels;
    // Halting drops the channel's hooks; a fade hooked just as its effect
    // ended stays on the idle channel and must not reach the next effect.
    if (Mix_Playing(next)) Mix_HaltChannel(next);
    Mix_UnregisterEffect(next, FadeOut);
    if (Mix_Playing(old)) {
        if (gMixes.load() == gStartedAt[old]) {
            Mix_HaltChannel(old);
        } else {
            gFades[old].length = gFades[old].left = std::max(1, gFrequency * kFadeMs / 1000);
            Mix_RegisterEffect(old, FadeOut, nullptr, &gFades[old]);
        }
    }
    gEffect = next;
    gStartedAt[next] = gMixes.load();
    return Mix_PlayChannel(next, c, 0) >= 0;
}

}  // namespace

int32_t sndPlaySoundA(const char* path, uint32_t flags) {
    if (!path) return 0;
    const bool sync = snd::WaitsForEnd(flags);
    const bool ready = Ready();
    std::string found = FindNoCase(path);
    if (found.empty()) return 0;
    if (!ready) {
        // No device: the menu and the end of a match rely on this wait.
        uint32_t ms = snd::WaveMs(found);
        if (sync && ms) SDL_Delay(ms);
        return 0;  // nothing was heard
    }
    Mix_Chunk* c = Chunk(found);
    if (!c || !StartEffect(c)) return 0;
    if (sync) {
        // A device that stops feeding must not hold the game for ever: wait
        // the effect's own length and a margin at most.
        uint64_t bytesPerSecond = uint64_t(gFrequency) * uint64_t(gChannels) * sizeof(int16_t);
        uint64_t limit = SDL_GetTicks64() + 2000 + uint64_t(c->alen) * 1000 / bytesPerSecond;
        while (Mix_Playing(gEffect) && SDL_GetTicks64() < limit) SDL_Delay(1);
    }
    return 1;
}

int32_t mciSendStringA(const char* command, char*, uint32_t, void*) {
    snd::Command c = snd::ParseCommand(command ? command : "");
    switch (c.verb) {
    case snd::Verb::CloseAll:
        StopTune();
        gTune.clear();
        return 0;
    case snd::Verb::Open:
        return OpenTune(c.file) ? 0 : 1;
    case snd::Verb::Play:
        return PlayTune() ? 0 : 1;
    case snd::Verb::Unknown:
        break;
    }
    return 1;
}

namespace sdl {

// Declared for tests and benchmarks only (tests/sdl/tune_playing.h).
bool TunePlaying() {
    if (!gLock) return false;
    SDL_LockMutex(gLock);
    bool playing = gPlayer && fluid_player_get_status(gPlayer) == FLUID_PLAYER_PLAYING;
    SDL_UnlockMutex(gLock);
    return playing;
}

void CloseAudio() {
    if (gDevice == Device::Failed) gDevice = Device::Closed;
    if (gDevice != Device::Open) return;
    Mix_HookMusic(nullptr, nullptr);
    Mix_HaltChannel(-1);
    StopTune();
    gTune.clear();
    for (auto& [path, chunk] : gChunks)
        if (chunk) Mix_FreeChunk(chunk);
    gChunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    FreeSynth();
    SDL_DestroyMutex(gLock);
    gLock = nullptr;
    gEffect = 0;
    gDevice = Device::Closed;
}

}  // namespace sdl
