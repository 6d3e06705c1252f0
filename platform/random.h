// The shared random source. Each backend defines Rnd and Randomize over the
// one generator below; the headless one can hand out scripted values first.
#pragma once
#include <cstdint>

// Uniform in [0, 1) at single precision; never 1.0.
float Rnd();

// Starts a new sequence seeded from the millisecond clock.
void Randomize();

namespace random_source {
// The generator's next value, in [0, 1); used by the backends only.
float Next();
// Restarts the generator from a clock reading.
void Seed(uint32_t ms);
}  // namespace random_source
