// The frame drawing and a whole game step on the headless backend. Beside
// Evt1 stands memcpy of exactly the rectangles one frame writes (the
// background, 42 sprite copies and the frame copy), the floor it could
// reach. The rectangles are seen by wrapping BitBlt at link time (the
// benchmark links with --wrap=BitBlt), not by anything the game ships.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/files.h"
#include "platform/headless/control.h"
#include "play/m.h"

// One copy as it lands: the part of the rectangle inside both surfaces.
struct Written {
    Surface* dst;
    const Surface* src;
    int32_t x, y, w, h, sx, sy;
};
namespace {
std::vector<Written>* gRecord = nullptr;
}  // namespace

// The linker sends the game's calls of BitBlt (by its mangled name) here,
// and __real_ reaches the routine itself.
extern "C" int32_t __real__Z6BitBltP7SurfaceiiiiPKS_iij(Surface* dst, int32_t x, int32_t y, int32_t w, int32_t h,
                                                       const Surface* src, int32_t sx, int32_t sy, uint32_t rop);

extern "C" int32_t __wrap__Z6BitBltP7SurfaceiiiiPKS_iij(Surface* dst, int32_t x, int32_t y, int32_t w, int32_t h,
                                                       const Surface* src, int32_t sx, int32_t sy, uint32_t rop) {
    if (gRecord && dst && src) {
        const int32_t left = std::max({0, -sx, -x}), top = std::max({0, -sy, -y});
        const int32_t right = std::min({w, src->w - sx, dst->w - x}), bottom = std::min({h, src->h - sy, dst->h - y});
        if (right > left && bottom > top)
            gRecord->push_back({dst, src, x + left, y + top, right - left, bottom - top, sx + left, sy + top});
    }
    return __real__Z6BitBltP7SurfaceiiiiPKS_iij(dst, x, y, w, h, src, sx, sy, rop);
}

namespace {

int64_t Bytes(const std::vector<Written>& copies) {
    int64_t n = 0;
    for (const Written& c : copies) n += int64_t(c.w) * c.h * int64_t(sizeof(uint32_t));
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
    std::vector<Written> copies;
    gRecord = &copies;
    m->Evt1();
    gRecord = nullptr;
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
    std::vector<Written> copies;
    gRecord = &copies;
    m->Evt1();
    gRecord = nullptr;
    for (auto _ : state) {
        for (const Written& c : copies)
            for (int32_t r = 0; r < c.h; ++r)
                std::memcpy(&c.dst->at(c.x, c.y + r), &c.src->px[size_t(c.sy + r) * size_t(c.src->w) + size_t(c.sx)],
                            size_t(c.w) * sizeof(uint32_t));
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
