// The frame drawing and a whole game step on the headless backend. Beside
// Evt1 stands memcpy of exactly the rectangles one frame writes (the
// background, 42 sprite copies and the frame copy), the floor it could
// reach. The rectangles are seen through the headless backend's copy hook,
// not by anything the game ships.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/files.h"
#include "platform/headless/control.h"
#include "play/m.h"
#include "tests/app_path.h"

namespace {

// One copy as it lands: the part of the rectangle inside both surfaces.
struct Written {
    Surface* dst;
    const Surface* src;
    Landed at;
};

// The copies of one Evt1, as the headless backend sees them.
std::vector<Written> OneFrame(M& m) {
    std::vector<Written> copies;
    headless::OnBitBlt([&copies](Surface* dst, const Surface* src, const Landed& at) {
        copies.push_back({dst, src, at});
    });
    m.Evt1();
    headless::OnBitBlt(nullptr);
    return copies;
}

int64_t Bytes(const std::vector<Written>& copies) {
    int64_t n = 0;
    for (const Written& c : copies) n += int64_t(c.at.w) * c.at.h * int64_t(sizeof(uint32_t));
    return n;
}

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

// The same frame every time: the items where they were at the start.
struct Items {
    std::array<int16_t, 10> x, y, vx, vy, kind;
    explicit Items(const M& m) : x(m.ItemX), y(m.ItemY), vx(m.ItemVx), vy(m.ItemVy), kind(m.ItemKind) {}
    void Restore(M& m) const {
        m.ItemX = x; m.ItemY = y; m.ItemVx = vx; m.ItemVy = vy; m.ItemKind = kind;
    }
};

void BM_Evt1TenItemsBothPlayers(benchmark::State& state) {
    auto m = TwoPlayersTenItems();
    KeepInPlay(*m);
    const Items items(*m);
    const std::vector<Written> copies = OneFrame(*m);
    for (auto _ : state) {
        KeepInPlay(*m);
        items.Restore(*m);
        m->Evt1();
        benchmark::DoNotOptimize(m->Main[0].Dc()->px.data());
    }
    state.counters["copies"] = double(copies.size());
    state.counters["frame_bytes"] = double(Bytes(copies));
    state.SetBytesProcessed(int64_t(state.iterations()) * Bytes(copies));
}
BENCHMARK(BM_Evt1TenItemsBothPlayers);

// memcpy of the same rectangles, row by row, between the same surfaces.
void BM_Evt1BytesMemcpy(benchmark::State& state) {
    auto m = TwoPlayersTenItems();
    KeepInPlay(*m);
    const std::vector<Written> copies = OneFrame(*m);
    for (auto _ : state) {
        for (const Written& c : copies)
            for (int32_t r = 0; r < c.at.h; ++r)
                std::memcpy(&c.dst->at(c.at.x, c.at.y + r),
                            &c.src->px[size_t(c.at.sy + r) * size_t(c.src->w) + size_t(c.at.sx)],
                            size_t(c.at.w) * sizeof(uint32_t));
        benchmark::DoNotOptimize(m->Main[0].Dc()->px.data());
        benchmark::ClobberMemory();
    }
    state.counters["copies"] = double(copies.size());
    state.counters["frame_bytes"] = double(Bytes(copies));
    state.SetBytesProcessed(int64_t(state.iterations()) * Bytes(copies));
}
BENCHMARK(BM_Evt1BytesMemcpy);

void BM_GameStep(benchmark::State& state) {
    auto m = TwoPlayersTenItems();
    for (auto _ : state) {
        KeepInPlay(*m);
        m->Step();
    }
}
BENCHMARK(BM_GameStep);

}  // namespace
