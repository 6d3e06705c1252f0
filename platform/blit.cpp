#include "platform/blit.h"

#include <algorithm>

namespace {

template <class Op>
void CopyRows(Surface* dst, int32_t x, int32_t y, int32_t w, int32_t h,
              const Surface* src, int32_t sx, int32_t sy, Op op) {
    // Cut the rectangle to the source first, then to the destination; each
    // cut moves both corners so they stay paired.
    int32_t left = std::max({0, -sx, -x});
    int32_t top = std::max({0, -sy, -y});
    int32_t right = std::min({w, src->w - sx, dst->w - x});
    int32_t bottom = std::min({h, src->h - sy, dst->h - y});
    for (int32_t r = top; r < bottom; ++r) {
        const uint32_t* s = &src->px[size_t(sy + r) * size_t(src->w) + size_t(sx + left)];
        uint32_t* d = &dst->px[size_t(y + r) * size_t(dst->w) + size_t(x + left)];
        for (int32_t c = left; c < right; ++c, ++s, ++d) *d = op(*s, *d);
    }
}

uint64_t calls = 0;

}  // namespace

uint64_t BitBltCount() { return calls; }

int32_t BitBlt(Surface* dst, int32_t x, int32_t y, int32_t w, int32_t h,
               const Surface* src, int32_t sx, int32_t sy, uint32_t rop) {
    ++calls;
    if (!dst || !src || w <= 0 || h <= 0) return 0;
    switch (rop) {
    case SRCCOPY:
        CopyRows(dst, x, y, w, h, src, sx, sy, [](uint32_t s, uint32_t) { return s; });
        return 1;
    case SRCERASE:
        CopyRows(dst, x, y, w, h, src, sx, sy, [](uint32_t s, uint32_t d) { return s & ~d; });
        return 1;
    case ROP_XOR:
        CopyRows(dst, x, y, w, h, src, sx, sy, [](uint32_t s, uint32_t d) { return s ^ d; });
        return 1;
    default:
        return 0;
    }
}
