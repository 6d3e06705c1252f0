// The frame drawing and a whole game step on the headless backend. The cost
// of copying one frame's bytes, the floor any frame pays twice, stands beside
// them as BM_BitBltSrcCopy409x225.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "platform/files.h"
#include "platform/headless/control.h"
#include "play/m.h"

namespace {

std::unique_ptr<M> TwoPlayersTenItems() {
    headless::Reset();
    SetAppPath(GAME_DIR);
    auto m = std::make_unique<M>();
    m->Load();
    m->OneP = 0;
    m->EvtNo = 6;  // ten items
    return m;
}

// Keeps the match going: both players in, the items in flight.
void KeepInPlay(M& m) {
    m.P1Out = 0;
    m.P2Out = 0;
    m.P1Y = 180;
    m.P2Y = 180;
    m.B1Y = 100;
    m.B2Y = 100;
    m.EvtNo = 6;
}

void BM_Evt1TenItemsBothPlayers(benchmark::State& state) {
    auto m = TwoPlayersTenItems();
    for (auto _ : state) {
        KeepInPlay(*m);
        m->Evt1();
        benchmark::DoNotOptimize(m->Main[0].Dc()->px.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 409 * 225 * 4);
}
BENCHMARK(BM_Evt1TenItemsBothPlayers);

void BM_GameStep(benchmark::State& state) {
    auto m = TwoPlayersTenItems();
    for (auto _ : state) {
        KeepInPlay(*m);
        m->Evt1();
        m->Evt2();
        m->Evt4();
        m->Evt5();
    }
}
BENCHMARK(BM_GameStep);

}  // namespace


