// Drawing surfaces and the raster copy that every frame is built from.
// Pixels are 32-bit with white all ones and black all zeros, so the raster
// operations below work bit by bit exactly as the game's sprite rule expects.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0x00000000u;

// 0xXXRRGGBB, where the unshown top byte repeats blue: then white has all 32
// bits set, black none, and every bitwise raster operation keeps the repeat.
constexpr uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b) {
    return (uint32_t(b) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}

struct Surface {
    int32_t w = 0, h = 0;
    std::vector<uint32_t> px;  // row-major, w * h

    Surface() = default;
    Surface(int32_t width, int32_t height, uint32_t fill = kWhite)
        : w(width), h(height), px(size_t(width) * size_t(height), fill) {}
    uint32_t& at(int32_t x, int32_t y) { return px[size_t(y) * size_t(w) + size_t(x)]; }
    uint32_t at(int32_t x, int32_t y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
};

constexpr uint32_t SRCCOPY = 0x00CC0020u;
constexpr uint32_t SRCERASE = 0x00440328u;  // source AND NOT destination
// The game passes this value for its exclusive-or copy; only its index (0x66)
// matters, which is why it is not SRCINVERT's 0x00660046.
constexpr uint32_t ROP_XOR = 0x00660026u;

// Copies w x h from (sx, sy) of src to (x, y) of dst under rop. The part that
// lies outside dst is left out, and nothing is read or drawn for the part of
// the source rectangle that lies beyond src. Unknown rops draw nothing.
// Returns 1, or 0 when nothing is copied for want of a surface, a
// rectangle or a known rop; callers never look at it. Each backend defines
// it as RasterCopy; the headless one also counts the calls for the tests.
int32_t BitBlt(Surface* dst, int32_t x, int32_t y, int32_t w, int32_t h,
               const Surface* src, int32_t sx, int32_t sy, uint32_t rop);

// The part of a copy that lands: its place in dst, its size and its place
// in src, once cut at both surfaces. w or h is 0 when nothing lands.
struct Landed {
    int32_t x = 0, y = 0, w = 0, h = 0, sx = 0, sy = 0;
};
Landed ClipCopy(const Surface& dst, int32_t x, int32_t y, int32_t w, int32_t h, const Surface& src, int32_t sx,
                int32_t sy);

// BitBlt's copy itself.
int32_t RasterCopy(Surface* dst, int32_t x, int32_t y, int32_t w, int32_t h,
                   const Surface* src, int32_t sx, int32_t sy, uint32_t rop);
