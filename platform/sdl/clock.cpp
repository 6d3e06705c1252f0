#include "platform/clock.h"

#include <ctime>

// Counted from the system's start, not the program's: the first reseed
// happens at start-up, and a clock that began with the program would give
// every launch the same sequence. Cut to 32 bits, it wraps after about 49.7
// days as the original clock did.
uint32_t timeGetTime() {
    timespec ts{};
    if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0) clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint32_t(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u);
}

int32_t WallSecond() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return int32_t(local.tm_sec);
}
