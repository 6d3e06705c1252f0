// The reset to a match's start and the item spawn.
#include <cmath>

#include "tests/fixture.h"

using StateTest = GameTest;

// Most fields are first moved off their start values, so a check passes only if NewGame really
// writes them.
TEST_F(StateTest, NewGameSetsTheStartOfAMatchAndItsLabels) {
    m->P1X = 5; m->B1X = 7.5f; m->B1Vx = -2.5f; m->B2Vy = -12; m->P2Out = 1; m->P1Dung = 9;
    m->P2Total = -300; m->Level = 250; m->Speed = 2; m->Extra = 5; m->EvtNo = 0; m->EvtClk[2] = 7;
    m->P2L.visible = false; m->P2S.visible = false; m->JIK.visible = false;
    m->JIK.text = "9"; m->Evn.text = "暗闇"; m->Coun1[3].text = "-900";
    m->NewGame();

    EXPECT_EQ(m->P1X, 190); EXPECT_EQ(m->P2X, 210);
    EXPECT_EQ(m->P1Y, 180); EXPECT_EQ(m->P2Y, 180);
    EXPECT_EQ(m->P1Out, 0); EXPECT_EQ(m->P2Out, 0);
    // Each ball starts at its player's x, with a y of 100 against the player's 180.
    EXPECT_EQ(m->B1X, 190.0f); EXPECT_EQ(m->B2X, 210);
    EXPECT_EQ(m->B1Y, 100); EXPECT_EQ(m->B2Y, 100);
    EXPECT_EQ(m->B1Vy, 12); EXPECT_EQ(m->B2Vy, 12);
    EXPECT_EQ(m->B1Vx, 0.0f); EXPECT_EQ(m->B2Vx, 0);
    EXPECT_EQ(m->P1Dung, 0); EXPECT_EQ(m->P2Total, 0);
    EXPECT_EQ(m->Level, 0); EXPECT_EQ(m->Speed, 0); EXPECT_EQ(m->Extra, 0);
    // Of the event clocks checked here and in the next test, only EvtClk[2] is cleared; 0 and 1
    // run on.
    EXPECT_EQ(m->EvtNo, 5); EXPECT_EQ(m->EvtClk[2], 0);

    // The four numbers are the gold, meat, vegetable and dung counts, in that order.
    EXPECT_EQ(m->P1S.text, "0 0 0 0");
    EXPECT_EQ(m->P2S.text, "0 0 0 0");
    EXPECT_EQ(m->JIK.text, "0");
    EXPECT_EQ(m->Evn.text, "なし");
    for (int line = 0; line < 5; ++line) {
        EXPECT_EQ(m->Coun1[line].text, "('o')");
        EXPECT_EQ(m->Coun2[line].text, "('o')");
    }
    for (Label* l : {&m->P1L, &m->P2L, &m->P1S, &m->P2S, &m->JIK}) EXPECT_TRUE(l->visible);
}

// Clearing the whole state in NewGame would fail here: each field holds a value that must come
// through unchanged.
TEST_F(StateTest, NewGameLeavesWhatTheNextMatchCarriesOn) {
    m->P1Jump = 3; m->P1InJump = 1; m->P2Jump = -4; m->P2InJump = 1;
    m->AnimFrame = 4; m->AnimTick = 2; m->BallTick = 3; m->P1Face = 1; m->P2Face = 1;
    m->P1Push = -7.25f; m->P2Push = 8; m->ItemParity = 57; m->OneP = 1;
    // P1Line and P2Line keep the last totals although P2Total is zeroed. TallyClk[0] must survive
    // because the next tally compares the wall clock's second with it.
    m->P1Line = 1500; m->P2Line = -300; m->TallyClk = {41, 41, 5, 0};
    m->EvtClk[0] = 13; m->EvtClk[1] = 14; m->HiScore = 4200; m->RecNum[17] = -123;
    m->Sen.top = 151;
    m->NewGame();

    EXPECT_EQ(m->P1Jump, 3); EXPECT_EQ(m->P1InJump, 1); EXPECT_EQ(m->P2Jump, -4); EXPECT_EQ(m->P2InJump, 1);
    EXPECT_EQ(m->AnimFrame, 4); EXPECT_EQ(m->AnimTick, 2); EXPECT_EQ(m->BallTick, 3);
    EXPECT_EQ(m->P1Face, 1); EXPECT_EQ(m->P2Face, 1);
    EXPECT_EQ(m->P1Push, -7.25f); EXPECT_EQ(m->P2Push, 8);
    EXPECT_EQ(m->ItemParity, 57); EXPECT_EQ(m->OneP, 1);
    EXPECT_EQ(m->P1Line, 1500); EXPECT_EQ(m->P2Line, -300);
    // The outer parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(m->TallyClk, (std::array<int32_t, 4>{41, 41, 5, 0}));
    EXPECT_EQ(m->EvtClk[0], 13); EXPECT_EQ(m->EvtClk[1], 14);
    EXPECT_EQ(m->HiScore, 4200); EXPECT_EQ(m->RecNum[17], -123);
    EXPECT_EQ(m->Sen.top, 151);
}

// A reset spawns all ten items from the reseeded sequence, three draws each,
// and never forces their kind whatever event ended the last match.
TEST_F(StateTest, NewGameSpawnsTenUnforcedItemsAfterReseeding) {
    headless::ClearRandom();
    std::vector<float> r;
    for (int slot = 0; slot < 10; ++slot) r.insert(r.end(), {0.5f, 0.5f, 0.5f});  // roll 2: vegetable
    headless::QueueRandom(r);
    // If a spawn still saw this event, every kind would be 0 instead of 2, so NewGame must not let
    // the old event reach its spawns.
    m->EvtNo = 3;  // only dung
    m->NewGame();
    EXPECT_EQ(headless::Reseeds(), 1);
    EXPECT_EQ(headless::RandomDraws(), 30);
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(m->ItemKind[i], 2) << i;
        EXPECT_EQ(m->ItemX[i], 10);
        EXPECT_EQ(m->ItemY[i], 22);
        EXPECT_EQ(m->ItemVx[i], 6);
        EXPECT_EQ(m->ItemVy[i], 8);
    }
}

// r1 to r3 are the draws in the order they are used; vx, vy, x and kind are the expected results.
// Kinds are 0 dung, 1 meat, 2 vegetable, 3 gold.
struct SpawnCase {
    const char* name;
    float r1, r2, r3;
    int16_t evt;
    int16_t vx, vy, x, kind;
};

class SpawnTest : public GameTest, public ::testing::WithParamInterface<SpawnCase> {};

// The expected values fit vx = 10 x r1 + 1 and vy = 8 x r2 + 4, both rounded, and a roll that is
// the whole part of 5 x r3. For example 0.75, 0.0625 and 0.2 give 8.5 to 8, 4.5 to 4, and roll 1,
// meat.
TEST_P(SpawnTest, ThreeDrawsGiveSpeedsCornerAndKind) {
    const SpawnCase& c = GetParam();
    m->ItemY[3] = 150;
    m->EvtNo = c.evt;
    headless::ClearRandom();
    // The fourth value is a spare that must stay unused, as the count of 3 below checks.
    headless::QueueRandom({c.r1, c.r2, c.r3, 0.99f});
    m->MONONE(3);
    EXPECT_EQ(headless::RandomDraws(), 3);
    EXPECT_EQ(m->ItemVx[3], c.vx);
    EXPECT_EQ(m->ItemVy[3], c.vy);
    // Items flying right start at 10; those with negative vx start at 385.
    EXPECT_EQ(m->ItemX[3], c.x);
    EXPECT_EQ(m->ItemY[3], 22);
    EXPECT_EQ(m->ItemKind[3], c.kind);
}

// The largest float under 1, to reach the top speeds 11 and 12 and the last roll, 4.
const float kBelowOne = std::nextafter(1.0f, 0.0f);

// In the last two rows the event replaces only the kind. Roll 1 under event 3 becomes dung but
// still flies from the left; roll 0 under event 4 becomes gold but still comes from the right.
// Side and direction therefore follow the roll, not the final kind.
INSTANTIATE_TEST_SUITE_P(
    Spawn, SpawnTest,
    ::testing::Values(
        // 8.5 and 4.5 go to the even neighbour.
        SpawnCase{"HalvesToEven", 0.75f, 0.0625f, 0.2f, 5, 8, 4, 10, 1},
        // In single precision 10 x 0.45f + 1 would be 5.5 and give 6; in double it is just below.
        SpawnCase{"DoublePrecisionSum", 0.45f, 0.5f, 0.4f, 5, 5, 8, 10, 2},
        SpawnCase{"SlowestAndGold", 0.0f, 0.0f, 0.6f, 5, 1, 4, 10, 3},
        SpawnCase{"FastestAtTheTop", kBelowOne, kBelowOne, 0.4f, 5, 11, 12, 10, 2},
        SpawnCase{"RollZeroIsDungFromTheRight", 0.75f, 0.0625f, 0.0f, 5, -8, 4, 385, 0},
        SpawnCase{"RollFourIsDungFromTheRight", 0.3f, 0.5f, kBelowOne, 5, -4, 8, 385, 0},
        SpawnCase{"OnlyDungKeepsTheLeftFlight", 0.3f, 0.5f, 0.2f, 3, 4, 8, 10, 0},
        SpawnCase{"OnlyGoldKeepsTheRightFlight", 0.3f, 0.5f, 0.0f, 4, -4, 8, 385, 3}),
    [](const ::testing::TestParamInfo<SpawnCase>& p) { return std::string(p.param.name); });
