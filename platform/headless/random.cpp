// The generator, with scripted values handed out before its own and every
// draw and reseed counted for the tests.
#include "platform/clock.h"
#include "platform/headless/state.h"
#include "platform/random.h"

float Rnd() {
    auto& s = headless::State();
    ++s.draws;
    if (s.scripted.empty()) return random_source::Next();
    float value = s.scripted.front();
    s.scripted.pop_front();
    return value;
}

void Randomize() {
    ++headless::State().reseeds;
    random_source::Seed(timeGetTime());
}
