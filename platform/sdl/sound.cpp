// Effects and tunes through SDL2_mixer. The device opens on the first sound
// call; when it cannot, one line says why and the game runs silently.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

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
std::map<std::string, Mix_Chunk*> gChunks;  // by resolved path; null: unplayable
Mix_Music* gMusic = nullptr;                // the tune opened under the alias
bool gHaveSoundFont = false;

// Effects share this one channel: a new effect cuts off the one still sounding.
constexpr int kEffectChannel = 0;

bool Exists(const char* path) {
    struct stat st;
    return ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// FluidSynth needs a soundfont: the user's choice, else Debian's default.
void ChooseSoundFont() {
    const char* env = std::getenv("SDL_SOUNDFONTS");
    if (env && *env) {
        gHaveSoundFont = true;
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
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
            Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            std::fprintf(stderr, "garonpa: no sound: %s\n", SDL_GetError());
            gDevice = Device::Failed;
        } else {
            gDevice = Device::Open;
            Mix_AllocateChannels(1);
            Mix_Init(MIX_INIT_MID);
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

void CloseMusic() {
    if (!gMusic) return;
    Mix_HaltMusic();
    Mix_FreeMusic(gMusic);
    gMusic = nullptr;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

int32_t sndPlaySoundA(const char* path, uint32_t flags) {
    if (!path || !Ready()) return 0;
    std::string found = FindNoCase(path);
    if (found.empty()) return 0;
    Mix_Chunk* c = Chunk(found);
    if (!c) return 0;
    if (Mix_PlayChannel(kEffectChannel, c, 0) < 0) return 0;
    // Without SND_ASYNC (bit 0) the call returns when the effect has ended.
    if ((flags & 1u) == 0) {
        // A device that stops feeding must not hold the game for ever: wait
        // the effect's own length and a margin at most.
        int freq = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&freq, &format, &channels);
        uint64_t bytesPerSecond = uint64_t(freq) * uint64_t(channels) * (SDL_AUDIO_BITSIZE(format) / 8);
        uint64_t limit = SDL_GetTicks64() + 2000 + (bytesPerSecond ? uint64_t(c->alen) * 1000 / bytesPerSecond : 0);
        while (Mix_Playing(kEffectChannel) && SDL_GetTicks64() < limit) SDL_Delay(1);
    }
    return 1;
}

int32_t mciSendStringA(const char* command, char*, uint32_t, void*) {
    const std::string cmd = command ? command : "";
    const std::string open = "open ", alias = " alias MIDI";
    if (cmd == "close all") {
        CloseMusic();
        return 0;
    }
    if (cmd.rfind(open, 0) == 0 && EndsWith(cmd, alias) && cmd.size() > open.size() + alias.size()) {
        CloseMusic();
        if (!Ready() || !gHaveSoundFont) return 1;
        std::string found = FindNoCase(cmd.substr(open.size(), cmd.size() - open.size() - alias.size()));
        if (found.empty()) return 1;
        gMusic = Mix_LoadMUS(found.c_str());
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
    if (gDevice != Device::Open) return;
    Mix_HaltChannel(-1);
    CloseMusic();
    for (auto& [path, chunk] : gChunks)
        if (chunk) Mix_FreeChunk(chunk);
    gChunks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gDevice = Device::Closed;
}

}  // namespace sdl
