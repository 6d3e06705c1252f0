/*
 * Steers and inspects the headless backend through the one BackendState that State() builds on
 * first use. Setters leave values there for the clock, sound, random, copy and message code to
 * pick up, and getters read back what that code recorded. Reset also reaches beyond it, because
 * held keys and the generator keep their own state.
 */
#include "platform/headless/control.h"

#include "platform/headless/state.h"
#include "platform/keys.h"
#include "platform/random.h"

namespace headless {

BackendState& State() {
    static BackendState state;
    return state;
}

void Reset() {
    State() = BackendState{};
    keys::ReleaseAll();
    // The same random sequence in every test, whatever ran before.
    random_source::Seed(0);
}

void SetClock(uint32_t ms) { State().clock = ms; }
uint32_t Clock() { return State().clock; }
void Advance(uint32_t ms) { State().clock += ms; }
void SetAutoStep(uint32_t ms) { State().autoStep = ms; }

void SetWallSecond(int32_t second) {
    // With 58 set at clock 5000, a reading at clock 9000 gives (58 + 4) mod 60 = 2. The scripted
    // function is dropped because WallSecond would ask it first.
    State().wallSecond = second;
    State().wallFrom = State().clock;
    State().wall = nullptr;
}

void SetWallClock(std::function<int32_t()> wall) { State().wall = std::move(wall); }
std::vector<SoundCall>& SoundLog() { return State().sounds; }
const std::string& PlayingTune() { return State().playingTune; }
void SetSyncEffectMs(int32_t ms) { State().syncEffectMs = ms; }
void OnPump(std::function<void()> hook) { State().pump = std::move(hook); }
int64_t PumpCount() { return State().pumps; }
// The bound is stored as an absolute count: after 10 pumps, a count of 5 stores 15, and the 16th
// throws.
void LimitPumps(int64_t count) { State().pumpLimit = count > 0 ? State().pumps + count : 0; }
void RequestClose() { State().closeRequested = true; }
const Surface& Screen() { return State().screen; }
void SetComposeOnPump(bool on) { State().composeOnPump = on; }
void SetLabelPainter(LabelPainter paint) { State().labelPainter = std::move(paint); }

void QueueRandom(const std::vector<float>& values) {
    State().scripted.insert(State().scripted.end(), values.begin(), values.end());
}
void ClearRandom() {
    State().scripted.clear();
    State().draws = 0;
    State().reseeds = 0;
}
size_t QueuedRandomLeft() { return State().scripted.size(); }
int RandomDraws() { return State().draws; }
int Reseeds() { return State().reseeds; }
uint64_t BitBltCount() { return State().bitBlts; }
void OnBitBlt(CopyHook hook) { State().onBitBlt = std::move(hook); }

}  // namespace headless
