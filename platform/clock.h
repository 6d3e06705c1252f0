// The millisecond clock and the wall clock.
#pragma once
#include <cstdint>

// Milliseconds since the system started, as a 32-bit count that wraps after
// about 49.7 days. Callers compare only differences of two readings, taken
// modulo 2^32; the random source seeds from the reading itself.
uint32_t timeGetTime();

// The seconds, 0 to 59, of the current time of day.
int32_t WallSecond();
