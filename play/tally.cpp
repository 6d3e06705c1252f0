// The end of a match: last frame, wipe, tally, banners, record, reset.
// It is the second half of Gamest and returns to the title cycle.
#include <cstdint>
#include <string>

#include "platform/blit.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/toolkit.h"
#include "play/m.h"
#include "play/sprite.h"
#include "sound/game.h"

void M::EndOfMatch() {
    // The last frame: both players are out, so neither is drawn.
    AnimFrame = 4;
    Evt1();
    Game::PlayMidi(" ", 0);

    // The wipe opens the panel a pixel at a time with no message processing;
    // a one-player panel stops short of player 2's table.
    const int32_t W = 409 - 203 * OneP;
    for (int32_t w = 3; w <= W; ++w) Main[2].SetWidth(w);

    Tally();
    if (OneP == 0) Banners();

    // The record only rises; HISAVE may rely on it being raised already.
    if (P1Line > HiScore) HiScore = P1Line;
    if (P2Line > HiScore) HiScore = P2Line;
    HISAVE();
    Game::PlayWav("ohy", 0);

    // Tested before any message is processed: a Space still held from the
    // tally ends the wait at once.
    while (!KeyHeld(VK_SPACE)) DoEvents();
    // The same file as "ohy": names are matched without regard to case.
    Game::PlayWav("Ohy", -1);

    TallyClk[2] = 0;
    P1Out = 0;
    P2Out = 0;
    Main[2].SetWidth(1);
    // The repaint takes the banners away: the panel keeps no drawing.
    RefreshForm(form);
    NewGame();
    Main[3].visible = true;
    All.interval = 1;
}

// One line a second. TallyClk(0) carries the second read last by the
// previous tally, so the first change seen may only be the one from that
// old second to the first reading: it lifts the tick from -1 to 0, and line 0
// waits for the next real change.
void M::Tally() {
    TallyClk[1] = TallyClk[0];
    TallyClk[2] = 0;
    TallyClk[3] = -1;
    for (;;) {
        if (TallyClk[0] != TallyClk[1]) {
            TallyClk[1] = TallyClk[0];
            TallyClk[3] = TallyClk[3] + 1;
        }
        if (TallyClk[3] == 1) {
            Syukei();
            TallyClk[3] = 0;
        }
        TallyClk[0] = WallSecond();
        DoEvents();
        if (TallyClk[2] == 5) break;
    }
}

// Drawn straight onto the shown panel: every picture origin lies in the
// blank part of its pane, so each banner comes out as its mask's shape in
// the window colour, and a repaint of the panel does not bring it back.
void M::Banners() {
    Surface* dc = Main[2].Dc();
    // Rows 0..37 of Jyaji hold the winner's banner, rows 38..75 the loser's;
    // player 1's side is at x 50, player 2's at x 255.
    if (P1Line > P2Line) {
        Sprite(dc, 255, 100, 111, 38, Pic.Jyaji, 0, 38, Pic.Jyaji, 112, 38);
        Sprite(dc, 50, 100, 111, 38, Pic.Jyaji, 0, 0, Pic.Jyaji, 112, 0);
    }
    if (P1Line < P2Line) {
        Sprite(dc, 255, 100, 111, 38, Pic.Jyaji, 0, 0, Pic.Jyaji, 112, 0);
        Sprite(dc, 50, 100, 111, 38, Pic.Jyaji, 0, 38, Pic.Jyaji, 112, 38);
    }
    if (P1Line == P2Line) Sprite(dc, 55, 99, 305, 40, Pic.Drawn, 0, 0, Pic.Drawn, 0, 40);
}

namespace {

// Count x points as a 32-bit product. Formed in 64 bits and brought back,
// so a count beyond any real match wraps instead of being undefined.
int32_t Points(int32_t count, int32_t points) { return int32_t(int64_t(count) * points); }
int32_t Add(int32_t a, int32_t b) { return int32_t(int64_t(a) + b); }

}  // namespace

void M::Syukei() {
    const int32_t L = TallyClk[2];
    // Lines 0..3 by kind: gold, meat, vegetable, dung, with their points a piece.
    static constexpr int32_t kPoints[4] = {500, 300, 200, -300};
    int32_t* const p1[4] = {&P1Gold, &P1Meat, &P1Veg, &P1Dung};
    int32_t* const p2[4] = {&P2Gold, &P2Meat, &P2Veg, &P2Dung};
    if (L < 4) {
        P1Line = Points(*p1[L], kPoints[L]);
        P2Line = Points(*p2[L], kPoints[L]);
        *p1[L] = 0;
        *p2[L] = 0;
    } else {
        P1Line = P1Total;
        P2Line = P2Total;
    }
    if (L != 4) {
        P1Total = Add(P1Total, P1Line);
        P2Total = Add(P2Total, P2Line);
        Game::PlayWav("aha", 0);
    }
    Coun1[size_t(L)].text = std::to_string(P1Line);
    Coun2[size_t(L)].text = std::to_string(P2Line);
    TallyClk[2] = L + 1;
    // The kinds tallied so far now read 0.
    P1S.text = CountText(P1Gold, P1Meat, P1Veg, P1Dung);
    P2S.text = CountText(P2Gold, P2Meat, P2Veg, P2Dung);
}
