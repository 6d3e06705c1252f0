// For tests only: what the sound module holds as its current tune. The
// game's own code includes sound/game.h alone; the state stays the module's.
#pragma once
#include <cstdint>
#include <string>

namespace Game {

struct Tune {
    std::string name;
    int32_t len;
    uint32_t start;
};
Tune CurrentTune();

}  // namespace Game
