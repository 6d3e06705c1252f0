/* Preloaded into the real game: the longest stretches between two calls of
   SDL_PollEvent, i.e. without message processing, written at exit to the
   file named by POLLGAP_LOG as "seconds-into-run gap-ms" lines, longest first. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef union SDL_Event SDL_Event;
enum { kKeep = 10 };
static double gStart, gLast, gGap[kKeep], gAt[kKeep];

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static void Keep(double gap, double at) {
    for (int i = 0; i < kKeep; ++i)
        if (gap > gGap[i]) {
            for (int j = kKeep - 1; j > i; --j) gGap[j] = gGap[j - 1], gAt[j] = gAt[j - 1];
            gGap[i] = gap, gAt[i] = at;
            return;
        }
}

static void Report(void) {
    const char* path = getenv("POLLGAP_LOG");
    FILE* f = path ? fopen(path, "w") : NULL;
    if (!f) return;
    for (int i = 0; i < kKeep; ++i) fprintf(f, "%.3f %.2f\n", gAt[i], gGap[i] * 1000.0);
    fclose(f);
}

int SDL_PollEvent(SDL_Event* e) {
    static int (*real)(SDL_Event*);
    if (!real) {
        real = (int (*)(SDL_Event*))dlsym(RTLD_NEXT, "SDL_PollEvent");
        gStart = gLast = Now();
        atexit(Report);
    }
    double now = Now();
    Keep(now - gLast, now - gStart);
    int r = real(e);
    gLast = Now();
    return r;
}
