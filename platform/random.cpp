#include "platform/random.h"

#include <cstdint>

#include "platform/clock.h"
#include "platform/random_queue.h"

namespace {
// A 24-bit linear congruential generator: every value k / 2^24 is exact in
// single precision, so results lie in [0, 1) and can never round up to 1.
uint32_t state = 0x50000;
}  // namespace

float Rnd() {
    float scripted;
    if (random_queue::Pop(scripted)) return scripted;
    state = (state * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
    return float(state) / 16777216.0f;
}

void Randomize() {
    random_queue::NoteReseed();
    uint32_t t = timeGetTime();
    state = (t ^ (t >> 12) ^ 0x5A5A5Au) & 0xFFFFFFu;
}
