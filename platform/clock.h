// The millisecond clock and the wall clock.
#pragma once
#include <cstdint>

// Milliseconds as a 32-bit count that wraps after about 49.7 days; callers
// compare only differences of two readings, taken modulo 2^32.
uint32_t timeGetTime();

// The seconds, 0 to 59, of the current time of day.
int32_t WallSecond();
