// Effects and tunes through SDL2_mixer. The device opens on the first sound
// call; when it cannot, one line says why and the game runs silently, but a
// synchronous effect still takes its own length, since effects pace the game.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <alsa/asoundlib.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <sys/stat.h>

#include "platform/files.h"
#include "platform/sdl/audio.h"
#include "platform/sound.h"

namespace {

enum class Device { Closed, Open, Failed };
Device gDevice = Device::Closed;
std::map<std::string, Mix_Chunk*> gChunks;       // by resolved path; null: unplayable
std::map<std::string, uint32_t> gSilentMs;       // lengths of effects, with no device
std::map<std::string, Mix_Music*> gTunes;        // by resolved path; null: unplayable
Mix_Music* gMusic = nullptr;                     // the tune open under the alias, owned by gTunes
bool gHaveSoundFont = false;

// Effects share this one channel: a new effect cuts off the one still sounding.
constexpr int kEffectChannel = 0;

// The tunes play under the effects: at full volume they drown them out and,
// added to an effect, reach full scale.
constexpr int kMusicVolume = MIX_MAX_VOLUME / 4;

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The ALSA library prints its failed lookups of a sound card to stderr
// itself; the game's own line says all a user needs.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// FluidSynth needs a soundfont: the user's choice, else Debian's default.
void ChooseSoundFont() {
    gHaveSoundFont = false;
    const char* env = std::getenv("SDL_SOUNDFONTS");
    if (env && *env) {
        // The mixer takes a list split at ':' or ';' and uses what exists.
        std::string list = env;
        size_t from = 0;
        while (from <= list.size()) {
            size_t end = list.find_first_of(":;", from);
            if (end == std::string::npos) end = list.size();
            if (end > from && Exists(list.substr(from, end - from))) gHaveSoundFont = true;
            from = end + 1;
        }
        if (!gHaveSoundFont)
            std::fprintf(stderr, "garonpa: no soundfont at SDL_SOUNDFONTS=%s: music is silent\n", env);
        return;
    }
    static const char* const kFonts[] = {
        "/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf3/default-GM.sf3",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2"};
    for (const char* f : kFonts)
        if (Exists(f)) {
            gHaveSoundFont = Mix_SetSoundFonts(f) != 0;
            return;
        }
    std::fprintf(stderr, "garonpa: no soundfont found (install timgm6mb-soundfont): music is silent\n");
}

bool Ready() {
    if (gDevice == Device::Closed) {
        snd_lib_error_set_handler(QuietAlsa);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
            Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            std::fprintf(stderr, "garonpa: no sound: %s\n", SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            gDevice = Device::Failed;
        } else {
            gDevice = Device::Open;
            Mix_AllocateChannels(1);
            Mix_Init(MIX_INIT_MID);
            Mix_VolumeMusic(kMusicVolume);
            ChooseSoundFont();
        }
    }
    return gDevice == Device::Open;
}

Mix_Chunk* Chunk(const std::string& path) {
    auto it = gChunks.find(path);
    if (it != gChunks.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    gChunks[path] = c;
    return c;
}

// Milliseconds of sound in a wave file, decoded without a device; 0 when
// it does not decode.
uint32_t SilentMs(const std::string& path) {
    auto it = gSilentMs.find(path);
    if (it != gSilentMs.end()) return it->second;
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    uint32_t ms = 0;
    if (SDL_LoadWAV(path.c_str(), &spec, &buf, &len)) {
        uint64_t bytesPerSecond = uint64_t(spec.freq) * spec.channels * (SDL_AUDIO_BITSIZE(spec.format) / 8u);
        if (bytesPerSecond) ms = uint32_t(uint64_t(len) * 1000u / bytesPerSecond);
        SDL_FreeWAV(buf);
    }
    gSilentMs[path] = ms;
    return ms;
}

void StopMusic() {
    Mix_HaltMusic();
    gMusic = nullptr;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

int32_t sndPlaySoundA(const char* path, uint32_t flags) {
    if (!path) return 0;
    // Without SND_ASYNC (bit 0) the call returns when the effect has ended.
    const bool sync = (flags & 1u) == 0;
    const bool ready = Ready();
    std::string found = FindNoCase(path);
    if (found.empty()) return 0;
    if (!ready) {
        // No device: the menu and the end of a match rely on this wait.
        uint32_t ms = SilentMs(found);
        if (sync && ms) SDL_Delay(ms);
        return 0;  // nothing was heard
    }
    Mix_Chunk* c = Chunk(found);
    if (!c) return 0;
    if (Mix_PlayChannel(kEffectChannel, c, 0) < 0) return 0;
    if (sync) {
        // A device that stops feeding must not hold the game for ever: wait
        // the effect's own length and a margin at most.
        int freq = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&freq, &format, &channels);
        uint64_t bytesPerSecond = uint64_t(freq) * uint64_t(channels) * (SDL_AUDIO_BITSIZE(format) / 8u);
        uint64_t limit = SDL_GetTicks64() + 2000 + (bytesPerSecond ? uint64_t(c->alen) * 1000 / bytesPerSecond : 0);
        while (Mix_Playing(kEffectChannel) && SDL_GetTicks64() < limit) SDL_Delay(1);
    }
    return 1;
}

int32_t mciSendStringA(const char* command, char*, uint32_t, void*) {
    const std::string cmd = command ? command : "";
    const std::string open = "open ", alias = " alias MIDI";
    if (cmd == "close all") {
        StopMusic();
        return 0;
    }
    if (cmd.rfind(open, 0) == 0 && EndsWith(cmd, alias) && cmd.size() > open.size() + alias.size()) {
        StopMusic();
        if (!Ready() || !gHaveSoundFont) return 1;
        std::string found = FindNoCase(cmd.substr(open.size(), cmd.size() - open.size() - alias.size()));
        if (found.empty()) return 1;
        // Loading a tune loads the soundfont too, tens of milliseconds that
        // would stall the game at every restart: keep what was loaded.
        auto it = gTunes.find(found);
        if (it == gTunes.end()) it = gTunes.emplace(found, Mix_LoadMUS(found.c_str())).first;
        gMusic = it->second;
        return gMusic ? 0 : 1;
    }
    if (cmd == "play MIDI notify") {
        // Once from the start; the sound module restarts the tune itself.
        if (!gMusic || Mix_PlayMusic(gMusic, 0) != 0) return 1;
        return 0;
    }
    return 1;
}

namespace sdl {

void CloseAudio() {
    if (gDevice == Device::Failed) gDevice = Device::Closed;
    gSilentMs.clear();
    if (gDevice != Device::Open) return;
    Mix_HaltChannel(-1);
    StopMusic();
    for (auto& [path, chunk] : gChunks)
        if (chunk) Mix_FreeChunk(chunk);
    gChunks.clear();
    for (auto& [path, tune] : gTunes)
        if (tune) Mix_FreeMusic(tune);
    gTunes.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gDevice = Device::Closed;
}

}  // namespace sdl
