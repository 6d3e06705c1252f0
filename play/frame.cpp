// One frame of a match, built in the hidden back buffer from the picture
// sheet and then copied whole to the playfield; each drawn item then takes
// its share of the step.
#include "platform/blit.h"
#include "play/m.h"
#include "play/round.h"
#include "play/sprite.h"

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
        Sprite(buf, RoundEven(B1X + 2.0f), 210, 17, 7, Pic.Kage, 0, 0, Pic.Kage, 0, 0);
        const int16_t row = int16_t(26 * P1Face);
        Sprite(buf, P1X, P1Y, 21, 26, Pic.C1D, cellX, row, Pic.C1[0], cellX, row);
        Sprite(buf, RoundEven(B1X), B1Y, 19, 19, Pic.MonoD, 0, 0, Pic.Mono2, 0, 0);
    }
    // 4. Player 2.
    if (P2Out == 0) {
        Sprite(buf, int16_t(B2X + 2), 210, 17, 7, Pic.Kage, 0, 0, Pic.Kage, 0, 0);
        const int16_t row = int16_t(26 * P2Face);
        Sprite(buf, P2X, P2Y, 21, 26, Pic.C1D, cellX, row, Pic.C1[1], cellX, row);
        Sprite(buf, B2X, B2Y, 19, 19, Pic.MonoD, 0, 0, Pic.Mono2, 19, 0);
    }
    // 5. The top figures, the light and the clouds. The right cloud takes
    //    its picture first and its mask second: it shows the inverted sky.
    Sprite(buf, -2, 30, 21, 28, Pic.God, cellX, 28, Pic.God, cellX, 0);
    Sprite(buf, 386, 30, 21, 28, Pic.Dev, cellX, 28, Pic.Dev, cellX, 0);
    Sprite(buf, 2 - AnimFrame, 27, 16, 7, Pic.Hika, 0, 7, Pic.Hika, 0, 0);
    Sprite(buf, -26, 44, 63, 32, Pic.Cloud[5], 0, 0, Pic.Cloud[4], 0, 0);
    Sprite(buf, 370, 44, 63, 32, Pic.Cloud[4], 0, 0, Pic.Cloud[5], 0, 0);

    // 6. Items in play beyond the first five.
    if (EvtNo != 6 && OneP == 0) Extra = 0;
    if (EvtNo == 6 || Level >= 50) Extra = 5;

    // 7. Each item is drawn, then tested and moved, before the next is drawn.
    const int16_t last = int16_t(4 + Extra);
    for (int16_t j = 0; j <= last; ++j) {
        const size_t i = size_t(j);
        Sprite(buf, ItemX[i], ItemY[i], 19, 19, Pic.MonoD, 0, 0, Pic.Mono, int16_t(19 * ItemKind[i]), 0);
        Evt3(j);
    }

    // 8. The frame lands at (1, 1): the playfield's top row and left column
    //    keep their black back colour.
    BitBlt(Main[0].Dc(), 1, 1, W, H, buf, 0, 0, SRCCOPY);
}
