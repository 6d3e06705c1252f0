// The game window M: the one owner of the game state, its controls, and
// every procedure of the game as its members. Files under play/ split the
// members by topic; each reads top to bottom in the order its steps run.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/toolkit.h"
#include "play/pic.h"

// A whole number that always stays within the 16-bit range. Player 1's
// variables are of this kind where player 2's are int16_t; the two differ
// only where a real meets them (player 1's push, ball 1's x).
using Whole = int32_t;

class M {
public:
    M();  // the design-time window: panes, labels, cursor, timer, pictures

    // ---- Events ----
    void Load();
    void AllTimer();
    [[noreturn]] void Unload();
    void Wait(const int32_t& Chn);

    // ---- Procedures ----
    void NewGame();
    void MONONE(const int16_t& I);
    void MenuLoop();          // returns once one or two players are chosen
    [[noreturn]] void Quit(); // "close all", unload Pic and M, end
    void SetCaption();
    void Gamest();
    // One game step: Evt1, Evt2, Evt4, then Evt5 (two players) or Evt7 (one).
    void Step();
    void EndOfMatch();        // the second half of Gamest
    void Evt1();
    void Evt2();
    void Evt3(const int16_t& I);
    void Evt4();
    void Evt5();
    void Evt6();
    void Evt7();
    void Blo(int16_t X1, int16_t X2, int16_t Y1, int16_t Y2, int16_t X3, int16_t X4, int16_t Y3, int16_t Y4);
    void Blo2(int16_t X1, int16_t X2, int16_t Y1, int16_t Y2, int16_t X3, int16_t X4, int16_t Y3, int16_t Y4);
    static bool BoxTest(int16_t X1, int16_t X2, int16_t Y1, int16_t Y2, int16_t X3, int16_t X4, int16_t Y3, int16_t Y4);
    void ArGet(const int16_t& X1, const int16_t& X2, const int16_t& Y1, const int16_t& Y2, const int16_t& X3,
               const int16_t& X4, const int16_t& Y3, const int16_t& Y4, const int16_t& I);
    void ArGet2(const int16_t& X1, const int16_t& X2, const int16_t& Y1, const int16_t& Y2, const int16_t& X3,
                const int16_t& X4, const int16_t& Y3, const int16_t& Y4, const int16_t& I);
    void Syukei();
    void HISCORE();
    void HISAVE();

    // The best-record file's path beside the program: Garo.Gdat in any case.
    static std::string RecordPath();
    // Counts as the count captions show them: "gold meat veg dung".
    static std::string CountText(int32_t gold, int32_t meat, int32_t veg, int32_t dung);

    // ---- Controls ----
    Form form;
    Pane Main[5];  // 0 playfield, 1 back buffer, 2 result panel, 3 title, 4 splash
    Shape Sen;     // the menu cursor
    Label P1L, P2L, P1S, P2S, JIK, Evn;
    Label Coun1[5], Coun2[5];
    Timer All;
    PicSheet Pic;

    // ---- Players ----
    Whole P1X = 0;         // left edge of the 21 x 26 figure, 0..381
    int16_t P2X = 0;
    Whole P1Y = 0;         // top edge: 180 on the ground, 8000 once out
    int16_t P2Y = 0;
    Whole P1Out = 0;
    int16_t P2Out = 0;
    Whole P1Jump = 0;      // -11..10
    int16_t P2Jump = 0;
    Whole P1InJump = 0;
    int16_t P2InJump = 0;
    float P1Push = 0;      // 0, -9..-6 or 6..9, fractional
    int16_t P2Push = 0;
    uint8_t P1Face = 0;    // 0 right, 1 left: the figure sheet's row
    uint8_t P2Face = 0;
    int16_t OneP = 0;

    // ---- Animation and speed ----
    Whole AnimFrame = 0;   // 0..2 in play, 4 from the end of a match
    Whole AnimTick = 0;    // 0..5
    Whole Speed = 0;       // 0..2

    // ---- Balls ----
    float B1X = 0;         // left edge of the 19 x 19 ball, fractional
    int16_t B2X = 0;
    Whole B1Y = 0;         // top edge; out above 230
    int16_t B2Y = 0;
    Whole B1Vy = 0;        // upward speed, -12..20
    int16_t B2Vy = 0;
    float B1Vx = 0;        // sideways speed, fractional
    int16_t B2Vx = 0;
    int16_t BallTick = 0;  // game steps since the last flight step, 0..4

    // ---- Items, slots 0..9 ----
    std::array<int16_t, 10> ItemX{}, ItemY{};    // left and top of the 19 x 19 sprite
    std::array<int16_t, 10> ItemVx{}, ItemVy{};  // sideways and upward speed
    std::array<int16_t, 10> ItemKind{};          // 0 dung, 1 meat, 2 vegetable, 3 gold
    int16_t ItemParity = 0;                      // 0..199

    // ---- Counts and tally ----
    int32_t P1Gold = 0, P1Meat = 0, P1Veg = 0, P1Dung = 0;
    int32_t P2Gold = 0, P2Meat = 0, P2Veg = 0, P2Dung = 0;
    int32_t P1Line = 0, P2Line = 0;
    int32_t P1Total = 0, P2Total = 0;
    std::array<int32_t, 4> TallyClk{};  // second read last, second counted last, line, tick

    // ---- Events and levels ----
    int16_t EvtNo = 0;                  // 0..7
    std::array<std::string, 11> EvtName{};
    std::array<int16_t, 3> EvtClk{};    // second counted last, second read last, seconds counted
    int16_t Level = 0;                  // 0, 50, 100, ...
    int16_t Extra = 0;                  // 0 or 5 items beyond the first five

    // ---- Best record ----
    int32_t HiScore = 0;
    std::array<int32_t, 61> RecNum{};
    const int32_t LeadZero = 0;         // assigned by nothing: the file's first line
    // The record file's slot that hides the record and the earlier slot
    // whose decoy masks it; writer and reader share them.
    static constexpr size_t MaskingSlot = 17;
    static constexpr size_t MaskedSlot = 42;

private:
    void BuildWindow();
    void Release();  // "close all", unload Pic: the start of Quit and Unload
    void Tally();  // the tally loop of the end of the match
    void Banners();
    // A catch of item I: its kind's effect, one more in that player's count
    // of the kind (counts by kind: dung, meat, vegetable, gold), the respawn.
    void Caught(const int16_t& I, const std::array<int32_t*, 4>& counts);
};
