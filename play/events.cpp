// The event clock of a two-player match and the levels of a one-player match.
// Both run last in a game step, so what they change acts from the next step.
#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "platform/random.h"
#include "play/m.h"
#include "play/round.h"
#include "sound/game.h"

void M::Evt5() {
    // The comparison comes before the reading: a change of the second is
    // counted one step late, and at most one change counts per step however
    // long the step took.
    if (EvtClk[0] != EvtClk[1]) {
        EvtClk[0] = EvtClk[1];
        EvtClk[2] = int16_t(EvtClk[2] + 1);
    }
    EvtClk[1] = int16_t(WallSecond());
    // Shows "10" for the step that draws the event, "0" from the next.
    JIK.text = std::to_string(EvtClk[2]);
    if (EvtClk[2] == 10) {
        EvtClk[2] = 0;
        Evt6();
    }
}

void M::Evt6() {
    Randomize();
    // 0 and 7 come half as often as 1 to 6; 8 and 9 never.
    EvtNo = int16_t(RoundEven(7.0 * Rnd()));
    // Stopping a player who is already out would change nothing: faster fall instead.
    if (EvtNo == 1 && P1Out == 1) EvtNo = 7;
    if (P2Out == 1 && EvtNo == 2) EvtNo = 7;
    // A repeat of the event in force is announced all the same.
    Evn.text = EvtName[size_t(EvtNo)];
    Game::PlayWav("AHA", 0);
}

void M::Evt7() {
    const int64_t sum = int64_t(P1Gold) + P1Meat + P1Veg + P1Dung;
    // The threshold in 32 bits, so it cannot wrap near the top of the 16-bit
    // level; the level stops rising at 32750, the last step of 50 that fits.
    const int32_t next = int32_t(Level) + 50;
    if (sum < next) return;
    if (next > INT16_MAX) return;
    Level = int16_t(next);
    // Separate tests: from 250 on both of the last two run, the second text
    // stays and "AHA" is started twice. 150 announces nothing.
    if (Level == 50) {
        Evn.text = "ｱｲﾃﾑ増";
        Game::PlayWav("AHA", 0);
    }
    if (Level == 100) {
        Evn.text = "ｱｲﾃﾑ増+中速度";
        Game::PlayWav("AHA", 0);
    }
    if (Level >= 200) {
        Evn.text = "暗闇+ｱｲﾃﾑ+中速度";
        Game::PlayWav("AHA", 0);
    }
    if (Level >= 250) {
        Evn.text = "暗闇+ｱｲﾃﾑ+最高速";
        Game::PlayWav("AHA", 0);
    }
}
