/*
 * Hands BitBlt's arguments to RasterCopy unchanged and returns its result.
 */
#include "platform/blit.h"

int32_t BitBlt(Surface* dst, int32_t x, int32_t y, int32_t w, int32_t h,
               const Surface* src, int32_t sx, int32_t sy, uint32_t rop) {
    return RasterCopy(dst, x, y, w, h, src, sx, sy, rop);
}
