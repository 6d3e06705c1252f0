// Preloaded into the real game to time its match steps from outside:
// the game's own clock reads (SDL_GetTicks64, or clock_gettime called from
// the executable) and the first SDL_PollEvent of each message pump. A pump
// with at least three clock reads since the last one ends a match step (the
// spin between steps reads the clock; the menu and the tally loops do not
// read it that often). At exit it writes, to $PACE_LOG: one line per step,
// "start_ns end_ns", where start is the clock read that began the step and
// end the first read after its pump, and cpu the process's processor time at
// the start; "space ns cpu_ns" for each press of Space the game takes from
// its queue; and at last "VmHWM <kB>".
#include <dlfcn.h>
#include <link.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <SDL2/SDL_events.h>

namespace {

int64_t Now() {
    timespec ts{};
    static auto real = reinterpret_cast<int (*)(clockid_t, timespec*)>(dlsym(RTLD_NEXT, "clock_gettime"));
    real(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int64_t Cpu() {
    timespec ts{};
    static auto real = reinterpret_cast<int (*)(clockid_t, timespec*)>(dlsym(RTLD_NEXT, "clock_gettime"));
    real(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

struct Step { int64_t start, end, cpu; };
struct Press { int64_t at, cpu; };
std::vector<Press>* spaces;
int64_t lastCpu = 0;  // processor time at the game's last clock read
std::vector<Step>* steps;
int64_t lastRead = 0;  // the game's last clock read
int readsSincePump = 0;
bool inPump = false;     // the last SDL_PollEvent found an event
bool awaitingEnd = false;

void GameRead() {
    int64_t t = Now();
    if (awaitingEnd) {
        steps->back().end = t;
        awaitingEnd = false;
    }
    lastRead = t;
    lastCpu = Cpu();
    ++readsSincePump;
}

bool FromExecutable(void* ret) {
    Dl_info info{};
    link_map* map = nullptr;
    if (!dladdr1(ret, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) || !map) return false;
    return map->l_name == nullptr || map->l_name[0] == '\0';
}

struct Report {
    Report() {
        steps = new std::vector<Step>();
        steps->reserve(1 << 20);
        spaces = new std::vector<Press>();
    }
    ~Report() {
        const char* path = std::getenv("PACE_LOG");
        FILE* f = path ? std::fopen(path, "w") : nullptr;
        if (!f) return;
        for (const Step& s : *steps)
            if (s.end) std::fprintf(f, "%lld %lld %lld\n", (long long)s.start, (long long)s.end, (long long)s.cpu);
        for (const Press& p : *spaces) std::fprintf(f, "space %lld %lld\n", (long long)p.at, (long long)p.cpu);
        if (FILE* st = std::fopen("/proc/self/status", "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, st))
                if (std::strncmp(line, "VmHWM:", 6) == 0) std::fprintf(f, "VmHWM %lld\n", std::atoll(line + 6));
            std::fclose(st);
        }
        std::fclose(f);
    }
} report;

}  // namespace

extern "C" {

uint64_t SDL_GetTicks64() {
    static auto real = reinterpret_cast<uint64_t (*)()>(dlsym(RTLD_NEXT, "SDL_GetTicks64"));
    if (FromExecutable(__builtin_return_address(0))) GameRead();
    return real();
}

int clock_gettime(clockid_t id, timespec* ts) {
    static auto real = reinterpret_cast<int (*)(clockid_t, timespec*)>(dlsym(RTLD_NEXT, "clock_gettime"));
    int r = real(id, ts);
    if (FromExecutable(__builtin_return_address(0))) GameRead();
    return r;
}

int SDL_PollEvent(SDL_Event* event) {
    static auto real = reinterpret_cast<int (*)(SDL_Event*)>(dlsym(RTLD_NEXT, "SDL_PollEvent"));
    if (!inPump) {
        if (readsSincePump >= 3) {
            steps->push_back({lastRead, 0, lastCpu});
            awaitingEnd = true;
        }
        readsSincePump = 0;
    }
    int r = real(event);
    inPump = r != 0;
    if (r && event && event->type == SDL_KEYDOWN && !event->key.repeat && event->key.keysym.sym == SDLK_SPACE)
        spaces->push_back({Now(), Cpu()});
    return r;
}

}
