// Each item's share of a game step: the catch tests and its flight.
#include "play/m.h"
#include "sound/game.h"

void M::Evt3(const int16_t& I) {
    const size_t i = size_t(I);
    // Each box is taken from the state just before its test, so the second
    // test sees an item the first player caught already respawned at its
    // corner, where no player reaches: an item never counts twice.
    const auto test1 = [&] {
        const int16_t X1 = ItemX[i], X2 = int16_t(ItemX[i] + 19), Y1 = ItemY[i], Y2 = int16_t(ItemY[i] + 19);
        // 26 high for items; the ball bounce uses 30.
        const int16_t X3 = int16_t(P1X), X4 = int16_t(P1X + 21), Y3 = int16_t(P1Y), Y4 = int16_t(P1Y + 26);
        ArGet(X1, X2, Y1, Y2, X3, X4, Y3, Y4, I);
    };
    const auto test2 = [&] {
        const int16_t X1 = ItemX[i], X2 = int16_t(ItemX[i] + 19), Y1 = ItemY[i], Y2 = int16_t(ItemY[i] + 19);
        const int16_t X3 = P2X, X4 = int16_t(P2X + 21), Y3 = P2Y, Y4 = int16_t(P2Y + 26);
        ArGet2(X1, X2, Y1, Y2, X3, X4, Y3, Y4, I);
    };

    // 1, 2. The order alternates from call to call, across matches too.
    ItemParity = int16_t(ItemParity + 1);
    if (ItemParity % 2 == 0) {
        test1();
        test2();
    } else {
        test2();
        test1();
    }
    // 3. Wrapped after the tests, which therefore see 1..200: 200 is even
    //    and 1 odd, so the alternation holds across the wrap.
    if (ItemParity >= 200) ItemParity = 0;

    // 4. Items fly on tick 2 only, and only the drawn positions are tested.
    if (AnimTick == 2) {
        ItemY[i] = int16_t(ItemY[i] - ItemVy[i]);
        ItemX[i] = int16_t(ItemX[i] + ItemVx[i]);
        ItemVy[i] = int16_t(ItemVy[i] - 1);
        if (ItemY[i] >= 210) MONONE(I);
    }
}

namespace {
// Effects by item kind: dung, meat, vegetable, gold.
const char* const kCatchEffect[4] = {"u1", "n1", "y1", "k1"};
}  // namespace

void M::Caught(const int16_t& I, const std::array<int32_t*, 4>& counts) {
    const size_t kind = size_t(ItemKind[size_t(I)]);
    // The effect starts in the background; the step goes on at once.
    Game::PlayWav(kCatchEffect[kind], 0);
    *counts[kind] += 1;
    MONONE(I);
}

void M::ArGet(const int16_t& X1, const int16_t& X2, const int16_t& Y1, const int16_t& Y2, const int16_t& X3,
              const int16_t& X4, const int16_t& Y3, const int16_t& Y4, const int16_t& I) {
    if (P1Out != 0) return;
    if (!BoxTest(X1, X2, Y1, Y2, X3, X4, Y3, Y4)) return;
    Caught(I, {&P1Dung, &P1Meat, &P1Veg, &P1Gold});
}

void M::ArGet2(const int16_t& X1, const int16_t& X2, const int16_t& Y1, const int16_t& Y2, const int16_t& X3,
               const int16_t& X4, const int16_t& Y3, const int16_t& Y4, const int16_t& I) {
    if (P2Out != 0) return;
    if (!BoxTest(X1, X2, Y1, Y2, X3, X4, Y3, Y4)) return;
    Caught(I, {&P2Dung, &P2Meat, &P2Veg, &P2Gold});
}
