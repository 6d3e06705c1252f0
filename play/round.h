// Real to whole conversion as the game does it everywhere: to the nearest,
// halves to the even neighbour (the default rounding mode of the FPU).
#pragma once
#include <cmath>
#include <cstdint>

inline int32_t RoundEven(double v) { return int32_t(std::nearbyint(v)); }
