// The raster copy at the two sizes a frame is made of: the whole 409 x 225
// playfield, beside memcpy of its rows, and a 19 x 19 ball or item drawn as
// mask then picture.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "platform/blit.h"

namespace {

void BM_BitBltSrcCopy409x225(benchmark::State& state) {
    Surface src(409, 225, Rgb(90, 160, 230)), dst(409, 225, kBlack);
    for (auto _ : state) {
        BitBlt(&dst, 0, 0, 409, 225, &src, 0, 0, SRCCOPY);
        benchmark::DoNotOptimize(dst.px.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 409 * 225 * int64_t(sizeof(uint32_t)));
}
BENCHMARK(BM_BitBltSrcCopy409x225);

// The floor for the copy above: memcpy of the same rows.
void BM_MemcpyRows409x225(benchmark::State& state) {
    Surface src(409, 225, Rgb(90, 160, 230)), dst(409, 225, kBlack);
    for (auto _ : state) {
        for (int32_t r = 0; r < 225; ++r) std::memcpy(&dst.at(0, r), &src.at(0, r), 409 * sizeof(uint32_t));
        benchmark::DoNotOptimize(dst.px.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 409 * 225 * int64_t(sizeof(uint32_t)));
}
BENCHMARK(BM_MemcpyRows409x225);

// Mask with SRCERASE, then picture with exclusive or, onto a playfield-sized
// buffer as in a frame.
void BM_SpriteMaskXor19x19(benchmark::State& state) {
    Surface mask(19, 19, kWhite), picture(19, 19, kWhite), dst(409, 225, Rgb(90, 160, 230));
    for (int32_t y = 3; y < 16; ++y)
        for (int32_t x = 3; x < 16; ++x) {
            mask.at(x, y) = kBlack;
            picture.at(x, y) = Rgb(230, 200, 40);
        }
    for (auto _ : state) {
        BitBlt(&dst, 200, 100, 19, 19, &mask, 0, 0, SRCERASE);
        BitBlt(&dst, 200, 100, 19, 19, &picture, 0, 0, ROP_XOR);
        benchmark::DoNotOptimize(dst.px.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 2 * 19 * 19 * int64_t(sizeof(uint32_t)));
}
BENCHMARK(BM_SpriteMaskXor19x19);

}  // namespace
