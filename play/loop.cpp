// The match loop: a game step whenever more than 8 ms have passed since the
// last step began, until both players are out; then the end of the match.
#include "platform/clock.h"
#include "platform/toolkit.h"
#include "play/m.h"
#include "sound/game.h"

void M::Gamest() {
    uint32_t lastStep = timeGetTime();
    for (;;) {
        uint32_t turn = timeGetTime();
        Game::MidiLoop();
        // Unsigned subtraction is the difference modulo 2^32, so the pace
        // survives the clock's wrap. Between steps the loop only spins.
        if (uint32_t(turn - lastStep) <= 8) continue;
        // Counted from a fresh reading, so time spent in MidiLoop this turn
        // does not shorten the wait for the next step.
        lastStep = timeGetTime();
        Step();
        // Tested only after a whole step, and left without processing messages.
        if (P1Out == 1 && P2Out == 1) break;
        DoEvents();
    }
    EndOfMatch();
}

// Drawing first, so each frame shows players and balls where the last step
// left them; the two tests of OneP are separate, as the game writes them.
void M::Step() {
    Evt1();
    Evt2();
    Evt4();
    if (OneP == 0) Evt5();
    if (OneP == 1) Evt7();
}
