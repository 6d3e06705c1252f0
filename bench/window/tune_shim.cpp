// Preloaded into the real game: at each start of a tune (SDL2_mixer's
// Mix_PlayMusic, or a FluidSynth player's start) writes to $TUNE_LOG how many
// bytes of sound the disk audio driver has written so far, which is where
// in $SDL_DISKAUDIOFILE the tune begins, give or take a buffer.
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The mixer starts its FluidSynth music through a player of its own: one
// start, one mark.
int depth = 0;

void Mark() {
    if (depth > 0) return;
    struct stat st {};
    const char* audio = std::getenv("SDL_DISKAUDIOFILE");
    const char* log = std::getenv("TUNE_LOG");
    if (!audio || !log || ::stat(audio, &st) != 0) return;
    if (FILE* f = std::fopen(log, "a")) {
        std::fprintf(f, "%lld\n", (long long)st.st_size);
        std::fclose(f);
    }
}

template <typename F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int Mix_PlayMusic(void* music, int loops) {
    static auto real = Next<int (*)(void*, int)>("Mix_PlayMusic");
    Mark();
    ++depth;
    const int r = real(music, loops);
    --depth;
    return r;
}

int fluid_player_play(void* player) {
    static auto real = Next<int (*)(void*)>("fluid_player_play");
    Mark();
    return real(player);
}

}
