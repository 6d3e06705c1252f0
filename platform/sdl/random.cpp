/*
 * Draws straight from the shared generator and reseeds it from timeGetTime.
 */
#include "platform/clock.h"
#include "platform/random.h"

float Rnd() { return random_source::Next(); }

void Randomize() { random_source::Seed(timeGetTime()); }
