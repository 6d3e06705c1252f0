// Test controls of the headless backend: a virtual millisecond clock, a
// wall clock derived from it, scripted keys, a record of every sound call,
// and hooks into message processing. Only tests and benchmarks include it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/blit.h"

struct Label;

namespace headless {

// Back to a fresh run: clock at 0 with auto-step 1, wall second 0, keys up,
// logs and hooks cleared, scripted random values dropped, the generator
// restarted.
void Reset();

void SetClock(uint32_t ms);
uint32_t Clock();
void Advance(uint32_t ms);
// Each timeGetTime or WallSecond reading moves the clock on by this much
// afterwards, so a loop that spins on a clock makes progress. 0 freezes it.
void SetAutoStep(uint32_t ms);
// WallSecond() = (second + elapsed virtual seconds) mod 60, counted from the
// clock's value at this call.
void SetWallSecond(int32_t second);
// Replaces the wall clock by a function, for tests that script it directly.
void SetWallClock(std::function<int32_t()> wall);

struct SoundCall {
    enum Kind { Wave, Midi } kind;
    std::string text;      // the path or the command as passed
    uint32_t flags = 0;    // sndPlaySoundA's flags
    std::string resolved;  // the file found for it; empty when none
    uint32_t at = 0;       // virtual clock when called
};
std::vector<SoundCall>& SoundLog();
// The tune the sequencer plays now, empty when none.
const std::string& PlayingTune();
// How long a synchronous effect holds the caller on the virtual clock when
// its file exists; the default is the wave file's own length.
void SetSyncEffectMs(int32_t ms);  // -1: the file's length

// Called at the start of every DoEvents, before a pending close is handled.
void OnPump(std::function<void()> hook);
int64_t PumpCount();
// Message processing past `count` more calls throws, so a loop that never
// ends fails its test in moments; 0 lifts the bound, as Reset does.
void LimitPumps(int64_t count);
// The close box: the next DoEvents raises the form's Unload handler.
void RequestClose();
// The picture shown at the last DoEvents or RefreshForm (empty before the first).
const Surface& Screen();
// Compose the screen at every DoEvents (off by default: it is slow to do
// in whole-match tests).
void SetComposeOnPump(bool on);

// Draws one label into out, its place offset by (ox, oy), cut at
// (clipRight, clipBottom) and at out; what PaintLabel calls.
using LabelPainter = std::function<void(Surface& out, const Label& label, int32_t ox, int32_t oy,
                                        int32_t clipRight, int32_t clipBottom)>;
// The headless backend has no fonts: labels draw nothing unless a test
// gives a painter.
void SetLabelPainter(LabelPainter paint);

// Scripted random values: Rnd hands these out, in order, before the
// generator's own.
void QueueRandom(const std::vector<float>& values);
// Drops the queued values and zeroes both counts below.
void ClearRandom();
size_t QueuedRandomLeft();
int RandomDraws();  // Rnd calls since the last Reset or ClearRandom
int Reseeds();      // Randomize calls since the last Reset or ClearRandom

// BitBlt calls since the last Reset. The toolkit's composing and repainting
// copy with RasterCopy and are not counted.
uint64_t BitBltCount();
// Called for each BitBlt call that lands, with the part that lands; for
// measuring what a frame writes.
using CopyHook = std::function<void(Surface* dst, const Surface* src, const Landed& landed)>;
void OnBitBlt(CopyHook hook);

}  // namespace headless
