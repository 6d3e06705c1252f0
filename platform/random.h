// The shared random source.
#pragma once

// Uniform in [0, 1) at single precision; never 1.0.
float Rnd();

// Starts a new sequence seeded from the millisecond clock.
void Randomize();
