// The players' step: keys, walking, jumps, the animation and speed level.
#include "platform/keys.h"
#include "platform/random.h"
#include "play/m.h"
#include "play/round.h"

void M::Evt2() {
    // 1. A push lasts one step: it is 0 whenever no walk key is held.
    P1Push = 0;
    P2Push = 0;

    // 2. Player 1. Each push takes its own draw, so Left and Right held
    //    together draw twice and the rightward push wins.
    if (P1Out == 0 && EvtNo != 1) {
        if (KeyHeld(VK_LEFT)) {
            P1X -= 3;
            // Formed in double, stored once as a real: the fraction carries
            // into ball 1's sideways speed at a bounce.
            P1Push = float(-6.0 - 3.0 * double(Rnd()));
            P1Face = 1;
        }
        if (KeyHeld(VK_RIGHT)) {
            P1X += 3;
            P1Push = float(6.0 + 3.0 * double(Rnd()));
            P1Face = 0;
        }
        if (KeyHeld(VK_UP) && P1InJump == 0) {
            P1Jump = 10;
            P1InJump = 1;
        }
    }

    // 3. Player 2: the jump key comes first, and the push is a whole number.
    if (P2Out == 0 && EvtNo != 2) {
        if (KeyHeld(VK_S) && P2InJump == 0) {
            P2Jump = 10;
            P2InJump = 1;
        }
        if (KeyHeld(VK_Z)) {
            P2X = int16_t(P2X - 3);
            P2Face = 1;
            P2Push = int16_t(RoundEven(-6.0 - 3.0 * double(Rnd())));
        }
        if (KeyHeld(VK_X)) {
            P2X = int16_t(P2X + 3);
            P2Face = 0;
            P2Push = int16_t(RoundEven(6.0 + 3.0 * double(Rnd())));
        }
    }

    // 4. 381, not 388: the figure never reaches the right edge.
    if (P1X < 0) P1X = 0;
    if (P1X > 381) P1X = 381;
    if (P2X < 0) P2X = 0;
    if (P2X > 381) P2X = 381;

    // 5. Jumps step on ticks 0 and 3, even for a player who is out or
    //    stopped: a jump under way always runs to its end at 180.
    if (AnimTick == 0 || AnimTick == 3) {
        if (P1InJump == 1) {
            P1Y -= P1Jump;
            P1Jump -= 1;
            if (P1Jump == -11) {
                P1InJump = 0;
                P1Y = 180;
            }
        }
        if (P2InJump == 1) {
            P2Y = int16_t(P2Y - P2Jump);
            P2Jump = int16_t(P2Jump - 1);
            if (P2Jump == -11) {
                P2InJump = 0;
                P2Y = 180;
            }
        }
    }

    // 6. After the jump step, which therefore reads last step's tick.
    AnimTick += 1;

    // 7. Only a two-player match lowers the level; a one-player match
    //    keeps what its levels reached.
    if (EvtNo != 7 && OneP == 0) Speed = 0;
    if (Level >= 100) Speed = 1;
    if (EvtNo == 7 || Level >= 250) Speed = 2;

    // 8. Frame 4, left by the end of the last match, wraps to 0 here.
    if (AnimTick >= 6 - Speed) {
        AnimFrame += 1;
        AnimTick = 0;
        if (AnimFrame >= 3) AnimFrame = 0;
    }

    // 9. Esc: the rest of this step (balls, events, levels) never runs.
    if (KeyHeld(VK_ESCAPE)) Quit();
}
