#include "platform/clock.h"

#include <SDL2/SDL_timer.h>

#include <ctime>

// SDL's count starts at 0 with the program and is 64 bits; the low 32 bits
// wrap after about 49.7 days as the original clock did.
uint32_t timeGetTime() { return uint32_t(SDL_GetTicks64()); }

int32_t WallSecond() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return int32_t(local.tm_sec);
}
