// The raster copy, counted so that tests can tell how many copies a frame makes.
#include "platform/blit.h"
#include "platform/headless/state.h"

int32_t BitBlt(Surface* dst, int32_t x, int32_t y, int32_t w, int32_t h,
               const Surface* src, int32_t sx, int32_t sy, uint32_t rop) {
    ++headless::State().bitBlts;
    return RasterCopy(dst, x, y, w, h, src, sx, sy, rop);
}
