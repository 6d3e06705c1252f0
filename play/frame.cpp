// One frame of a match, built in the hidden back buffer from the picture
// sheet and then copied whole to the playfield; each drawn item then takes
// its share of the step.
#include "platform/blit.h"
#include "play/m.h"
#include "play/round.h"

namespace {

// Two copies of one rectangle to one place: the first pane with SRCERASE,
// the second with the exclusive or. With a mask first and its picture
// second this is the sprite draw; the shadow and the right cloud pass
// other panes and get other results on purpose.
void Pair(Surface* dst, int32_t x, int32_t y, int32_t w, int32_t h, const Pane& first, int32_t fx, int32_t fy,
          const Pane& second, int32_t sx, int32_t sy) {
    BitBlt(dst, x, y, w, h, first.Dc(), fx, fy, SRCERASE);
    BitBlt(dst, x, y, w, h, second.Dc(), sx, sy, ROP_XOR);
}

}  // namespace

void M::Evt1() {
    // 1. Count captions.
    P1S.text = CountText(P1Gold, P1Meat, P1Veg, P1Dung);
    P2S.text = CountText(P2Gold, P2Meat, P2Veg, P2Dung);

    // 2. Background: darkness is event 0, or level 200 of a one-player match.
    const int32_t W = RoundEven(Main[0].Width());
    const int32_t H = RoundEven(Main[0].Height());
    Surface* buf = Main[1].Dc();
    if (EvtNo != 0 && Level < 200)
        BitBlt(buf, 0, 0, W, H, Pic.M2.Dc(), 0, 0, SRCCOPY);
    else
        BitBlt(buf, 0, 0, W, H, Pic.Main[0].Dc(), 0, 0, SRCCOPY);

    const int32_t cellX = 21 * AnimFrame;  // frame 4 reads past the top figures' panes
    // 3. Player 1: shadow (Kage twice: an AND that darkens), figure, ball.
    //    Ball 1's real x is rounded half to even where it is drawn.
    if (P1Out == 0) {
        Pair(buf, RoundEven(B1X + 2.0f), 210, 17, 7, Pic.Kage, 0, 0, Pic.Kage, 0, 0);
        const int16_t row = int16_t(26 * P1Face);
        Pair(buf, P1X, P1Y, 21, 26, Pic.C1D, cellX, row, Pic.C1[0], cellX, row);
        Pair(buf, RoundEven(B1X), B1Y, 19, 19, Pic.MonoD, 0, 0, Pic.Mono2, 0, 0);
    }
    // 4. Player 2.
    if (P2Out == 0) {
        Pair(buf, int16_t(B2X + 2), 210, 17, 7, Pic.Kage, 0, 0, Pic.Kage, 0, 0);
        const int16_t row = int16_t(26 * P2Face);
        Pair(buf, P2X, P2Y, 21, 26, Pic.C1D, cellX, row, Pic.C1[1], cellX, row);
        Pair(buf, B2X, B2Y, 19, 19, Pic.MonoD, 0, 0, Pic.Mono2, 19, 0);
    }
    // 5. The top figures, the light and the clouds. The right cloud takes
    //    its picture first and its mask second: it shows the inverted sky.
    Pair(buf, -2, 30, 21, 28, Pic.God, cellX, 28, Pic.God, cellX, 0);
    Pair(buf, 386, 30, 21, 28, Pic.Dev, cellX, 28, Pic.Dev, cellX, 0);
    Pair(buf, 2 - AnimFrame, 27, 16, 7, Pic.Hika, 0, 7, Pic.Hika, 0, 0);
    Pair(buf, -26, 44, 63, 32, Pic.Cloud[5], 0, 0, Pic.Cloud[4], 0, 0);
    Pair(buf, 370, 44, 63, 32, Pic.Cloud[4], 0, 0, Pic.Cloud[5], 0, 0);

    // 6. Items in play beyond the first five.
    if (EvtNo != 6 && OneP == 0) Extra = 0;
    if (EvtNo == 6 || Level >= 50) Extra = 5;

    // 7. Each item is drawn, then tested and moved, before the next is drawn.
    const int16_t last = int16_t(4 + Extra);
    for (int16_t j = 0; j <= last; ++j) {
        const size_t i = size_t(j);
        Pair(buf, ItemX[i], ItemY[i], 19, 19, Pic.MonoD, 0, 0, Pic.Mono, int16_t(19 * ItemKind[i]), 0);
        Evt3(j);
    }

    // 8. The frame lands at (1, 1): the playfield's top row and left column
    //    keep their black back colour.
    BitBlt(Main[0].Dc(), 1, 1, W, H, buf, 0, 0, SRCCOPY);
}
