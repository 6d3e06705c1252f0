// The reset to the start of a match, and the count captions.
#include <string>

#include "platform/random.h"
#include "play/m.h"

std::string M::CountText(int32_t gold, int32_t meat, int32_t veg, int32_t dung) {
    return std::to_string(gold) + " " + std::to_string(meat) + " " + std::to_string(veg) + " " +
           std::to_string(dung);
}

// Jumps, facings, the animation and ball ticks, the pushes, ItemParity, the
// tally's values and clock, EvtClk(0..1), HiScore and RecNum stay as they
// are: the next match carries them on (a jump in the air sinks below the
// ground, the second match starts on frame 4).
void M::NewGame() {
    Randomize();
    Level = 0;
    EvtClk[2] = 0;
    Speed = 0;
    Extra = 0;
    EvtNo = 5;
    P1Y = 180; P2Y = 180;
    P1X = 190; P2X = 210;
    P1Out = 0; P2Out = 0;
    B1Y = 100; B2Y = 100;
    B1Vy = 12; B2Vy = 12;
    B1X = float(P1X);
    B2X = P2X;
    P1Gold = 0; P1Meat = 0; P1Veg = 0; P1Dung = 0;
    P2Gold = 0; P2Meat = 0; P2Veg = 0; P2Dung = 0;
    B1Vx = 0; B2Vx = 0;
    P1Total = 0; P2Total = 0;
    JIK.text = "0";
    Evn.text = "なし";
    P1L.visible = true;
    P2L.visible = true;
    P1S.visible = true;
    P2S.visible = true;
    JIK.visible = true;
    P1S.text = CountText(P1Gold, P1Meat, P1Veg, P1Dung);
    P2S.text = CountText(P2Gold, P2Meat, P2Veg, P2Dung);
    for (int line = 0; line <= 4; ++line) {
        Coun1[line].text = "('o')";
        Coun2[line].text = "('o')";
    }
    for (int16_t slot = 0; slot <= 9; ++slot) MONONE(slot);
}
