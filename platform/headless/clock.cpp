#include "platform/clock.h"

#include "platform/headless/control.h"
#include "platform/headless/state.h"

uint32_t timeGetTime() {
    auto& s = headless::State();
    uint32_t now = s.clock;
    s.clock += s.autoStep;
    return now;
}

// Reading the wall clock moves time on as well, so loops that only poll the
// second (the tally) make progress.
int32_t WallSecond() {
    auto& s = headless::State();
    if (s.wall) return s.wall();
    uint32_t elapsed = (s.clock - s.wallFrom) / 1000u;
    s.clock += s.autoStep;
    return int32_t((uint32_t(s.wallSecond) + elapsed) % 60u);
}
