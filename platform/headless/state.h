// The headless backend's own state, shared by its files.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/control.h"
#include "platform/toolkit.h"

namespace headless {

struct BackendState {
    uint32_t clock = 0;
    uint32_t autoStep = 1;
    int32_t wallSecond = 0;
    // The clock when wallSecond was set; the unsigned difference from it stays right across one
    // wrap of the clock.
    uint32_t wallFrom = 0;
    std::function<int32_t()> wall;
    std::vector<SoundCall> sounds;
    // Open stores the file it found, or empties openTune when there is none; playingTune changes
    // only at a play or close-all command.
    std::string openTune, playingTune;
    int32_t syncEffectMs = -1;
    std::function<void()> pump;
    int64_t pumps = 0;
    int64_t pumpLimit = 0;  // the last processing allowed; 0: no bound
    bool closeRequested = false;
    bool composeOnPump = false;
    // Not owned: the form must outlive its use here, until UnloadForm or Reset clears the pointer.
    Form* form = nullptr;
    std::function<void()> onUnload;
    Surface screen;
    LabelPainter labelPainter;
    std::deque<float> scripted;
    int draws = 0, reseeds = 0;
    uint64_t bitBlts = 0;
    CopyHook onBitBlt;
};

BackendState& State();

}  // namespace headless
