#include "platform/blit.h"

#include <algorithm>
#include <cstring>

namespace {

// The plain copy moves whole rows (memmove: a surface may be its own source).
struct Copy {
    void operator()(uint32_t* d, const uint32_t* s, size_t n) const { std::memmove(d, s, n * sizeof(uint32_t)); }
};
// The combining copies take four pixels at a time in the compiler's vector
// type (the plain loop stays scalar at -O2), the rest one by one.
template <class Op>
struct Combine {
    void operator()(uint32_t* d, const uint32_t* s, size_t n) const {
        typedef uint32_t Four __attribute__((vector_size(16)));
        size_t i = 0;
        for (; i + 4 <= n; i += 4) {
            Four a, b;
            std::memcpy(&a, s + i, sizeof a);
            std::memcpy(&b, d + i, sizeof b);
            b = Op{}(a, b);
            std::memcpy(d + i, &b, sizeof b);
        }
        for (; i < n; ++i) d[i] = Op{}(s[i], d[i]);
    }
};
struct Erase {
    template <class T> T operator()(T s, T d) const { return s & ~d; }
};
struct Xor {
    template <class T> T operator()(T s, T d) const { return s ^ d; }
};

template <class Row>
void CopyRows(Surface* dst, int32_t x, int32_t y, int32_t w, int32_t h,
              const Surface* src, int32_t sx, int32_t sy, Row row) {
    const Landed l = ClipCopy(*dst, x, y, w, h, *src, sx, sy);
    for (int32_t r = 0; r < l.h; ++r) {
        const uint32_t* s = &src->px[size_t(l.sy + r) * size_t(src->w) + size_t(l.sx)];
        uint32_t* d = &dst->px[size_t(l.y + r) * size_t(dst->w) + size_t(l.x)];
        row(d, s, size_t(l.w));
    }
}

}  // namespace

Landed ClipCopy(const Surface& dst, int32_t x, int32_t y, int32_t w, int32_t h, const Surface& src, int32_t sx,
                int32_t sy) {
    // Cut the rectangle to the source first, then to the destination; each
    // cut moves both corners so they stay paired.
    const int32_t left = std::max({0, -sx, -x});
    const int32_t top = std::max({0, -sy, -y});
    const int32_t right = std::min({w, src.w - sx, dst.w - x});
    const int32_t bottom = std::min({h, src.h - sy, dst.h - y});
    if (right <= left || bottom <= top) return {};
    return {x + left, y + top, right - left, bottom - top, sx + left, sy + top};
}

int32_t RasterCopy(Surface* dst, int32_t x, int32_t y, int32_t w, int32_t h,
                   const Surface* src, int32_t sx, int32_t sy, uint32_t rop) {
    if (!dst || !src || w <= 0 || h <= 0) return 0;
    switch (rop) {
    case SRCCOPY:
        CopyRows(dst, x, y, w, h, src, sx, sy, Copy{});
        return 1;
    case SRCERASE:
        CopyRows(dst, x, y, w, h, src, sx, sy, Combine<Erase>{});
        return 1;
    case ROP_XOR:
        CopyRows(dst, x, y, w, h, src, sx, sy, Combine<Xor>{});
        return 1;
    default:
        return 0;
    }
}
