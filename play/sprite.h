// The sprite draw: two copies of one rectangle to one place, the first pane
// with SRCERASE, the second with the exclusive or. With a mask first and its
// picture second this draws the picture's shape; the frame's shadow and right
// cloud pass other panes and get other results on purpose.
#pragma once
#include <cstdint>

#include "platform/blit.h"
#include "platform/toolkit.h"

inline void Sprite(Surface* dst, int32_t x, int32_t y, int32_t w, int32_t h, const Pane& first, int32_t fx,
                   int32_t fy, const Pane& second, int32_t sx, int32_t sy) {
    BitBlt(dst, x, y, w, h, first.Dc(), fx, fy, SRCERASE);
    BitBlt(dst, x, y, w, h, second.Dc(), sx, sy, ROP_XOR);
}
