// The raster copy, counted so that tests can tell how many copies a frame
// makes, and shown to a hook that measures what it writes.
#include "platform/blit.h"
#include "platform/headless/state.h"

int32_t BitBlt(Surface* dst, int32_t x, int32_t y, int32_t w, int32_t h,
               const Surface* src, int32_t sx, int32_t sy, uint32_t rop) {
    auto& s = headless::State();
    ++s.bitBlts;
    if (s.onBitBlt && dst && src && w > 0 && h > 0) {
        const Landed landed = ClipCopy(*dst, x, y, w, h, *src, sx, sy);
        if (landed.w > 0) s.onBitBlt(dst, src, landed);
    }
    return RasterCopy(dst, x, y, w, h, src, sx, sy, rop);
}
