// The balls' step: bounces on their owners, flight, walls and the way out.
// The box test here is shared with the item catches.
#include "platform/random.h"
#include "play/m.h"
#include "play/round.h"
#include "sound/game.h"

// An edge of the player's box must lie inside the object's box on each axis,
// bounds included. A player's box that reaches past the object on both sides
// of an axis does not hit, though the two overlap.
bool M::BoxTest(int16_t X1, int16_t X2, int16_t Y1, int16_t Y2, int16_t X3, int16_t X4, int16_t Y3, int16_t Y4) {
    const bool vertical = (Y1 <= Y3 && Y3 <= Y2) || (Y1 <= Y4 && Y4 <= Y2);
    const bool horizontal = (X1 <= X3 && X3 <= X2) || (X1 <= X4 && X4 <= X2);
    return vertical && horizontal;
}

void M::Blo(int16_t X1, int16_t X2, int16_t Y1, int16_t Y2, int16_t X3, int16_t X4, int16_t Y3, int16_t Y4) {
    if (!BoxTest(X1, X2, Y1, Y2, X3, X4, Y3, Y4)) return;
    B1Vy = 20;
    B1Vx = P1Push;
    // Still over the owner here, so every later test hits again until a
    // flight step lifts it.
    B1Y = P1Y - 17;
    // Without a push ball 1 always drifts left: 3r - 3 lies in [-3, 0).
    if (P1Push == 0) B1Vx = float(3.0 * double(Rnd()) - 3.0);
}

void M::Blo2(int16_t X1, int16_t X2, int16_t Y1, int16_t Y2, int16_t X3, int16_t X4, int16_t Y3, int16_t Y4) {
    if (!BoxTest(X1, X2, Y1, Y2, X3, X4, Y3, Y4)) return;
    B2Vy = 20;
    B2Vx = P2Push;
    B2Y = int16_t(P2Y - 17);
    // Whole for ball 2: -3 to 0, so it may rise and fall back in place.
    if (P2Push == 0) B2Vx = int16_t(RoundEven(3.0 * double(Rnd()) - 3.0));
}

void M::Evt4() {
    // The ball's box is 19 wide in the first test of a step and 21 in the
    // second; the owner's box is 30 high, 4 more than for items. Ball 1's
    // edges are each rounded by itself from a single-precision sum, so an x
    // ending in .5 can make its box a pixel narrower or wider.
    const auto test1 = [this](float width) {
        Blo(int16_t(RoundEven(B1X)), int16_t(RoundEven(B1X + width)), int16_t(B1Y), int16_t(B1Y + 19),
            int16_t(P1X), int16_t(P1X + 21), int16_t(P1Y), int16_t(P1Y + 30));
    };
    const auto test2 = [this](int16_t width) {
        Blo2(B2X, int16_t(B2X + width), B2Y, int16_t(B2Y + 19), P2X, int16_t(P2X + 21), P2Y, int16_t(P2Y + 30));
    };

    // 1.
    BallTick = int16_t(BallTick + 1);

    // 2. First tests. A stop event holds its ball in the air untested.
    if (EvtNo != 1) test1(19.0f);
    if (EvtNo != 2) test2(19);

    // 3. Flight step every 5 - Speed ball steps; at least, so a level that
    //    shortens the interval brings the flight on at once.
    if (BallTick >= 5 - Speed) {
        // The y step uses the speed from before the decrement.
        if (P1Out == 0 && EvtNo != 1) {
            B1X = B1X + B1Vx;
            B1Y = B1Y - B1Vy;
            B1Vy = B1Vy - 1;
        }
        if (P2Out == 0 && EvtNo != 2) {
            B2X = int16_t(B2X + B2Vx);
            B2Y = int16_t(B2Y - B2Vy);
            B2Vy = int16_t(B2Vy - 1);
        }
        // Floor: a falling ball moves at most 12 a step, never past the 20
        // rows in which its owner's top edge meets its box.
        if (B1Vy < -12) B1Vy = -12;
        if (B2Vy < -12) B2Vy = -12;
        // Walls: strictly above 383, so ball 1 at 383.5 is past it.
        if (B1X < 0 || B1X > 383) B1Vx = -B1Vx;
        if (B1X < 0) B1X = 0;
        if (B1X > 383) B1X = 383;
        if (B2X < 0 || B2X > 383) B2Vx = int16_t(-B2Vx);
        if (B2X < 0) B2X = 0;
        if (B2X > 383) B2X = 383;
        // Out: the effect plays in the background and the step goes on.
        if (B1Y > 230 && P1Out == 0) {
            P1Out = 1;
            P1Y = 8000;
            Game::PlayWav("GESI_B", 0);
        }
        if (B2Y > 230 && P2Out == 0) {
            P2Out = 1;
            P2Y = 8000;
            Game::PlayWav("GESI_B", 0);
        }
        BallTick = 0;
    }

    // 4. Second tests, from where the flight step left the balls.
    if (EvtNo != 1) test1(21.0f);
    if (EvtNo != 2) test2(21);
}
