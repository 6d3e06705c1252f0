#include "platform/random.h"

namespace {
// A 24-bit linear congruential generator: every value k / 2^24 is exact in
// single precision, so results lie in [0, 1) and can never round up to 1.
uint32_t state = 0x50000;
}  // namespace

float random_source::Next() {
    state = (state * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
    return float(state) / 16777216.0f;
}

void random_source::Seed(uint32_t ms) { state = (ms ^ (ms >> 12) ^ 0x5A5A5Au) & 0xFFFFFFu; }
