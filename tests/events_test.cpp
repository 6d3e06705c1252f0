// The event clock and the draw of events of a two-player match, and the
// levels of a one-player match.
#include <string>
#include <vector>

#include "platform/sound.h"
#include "tests/fixture.h"

namespace {

// Effects started in the background under this name.
int Played(const std::string& name) { return fixture::Count(fixture::Sounds(), name + ":0"); }

}  // namespace

using EventClockTest = GameTest;

// A change of the second counts at the step after the one that read it, and
// one change a step at most, however far the clock jumped.
TEST_F(EventClockTest, CountsOneChangeAStepOneStepLate) {
    int32_t wall = 0;
    headless::SetWallClock([&] { return wall; });
    // What JIK shows after each step, with the second the step reads.
    struct Step { int32_t wall; const char* jik; };
    const std::vector<Step> steps = {
        {0, "0"},   // as carried over from start-up: no change
        {1, "0"},   // read, not yet counted
        {1, "1"},   // counted now
        {1, "1"},
        {5, "1"},   // a jump of four seconds ...
        {9, "2"},   // ... counts as one change
        {9, "3"},
        {9, "3"},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        wall = steps[i].wall;
        m->Evt5();
        EXPECT_EQ(m->JIK.text, steps[i].jik) << "step " << i;
        EXPECT_EQ(m->EvtClk[1], steps[i].wall);
    }
}

// Steps 10 ms apart on the virtual clock. The match starts with readings
// carried over from an earlier match, so the second step counts a change
// at once and the event comes at the ninth change of the second after the
// start, counted one step late: 8 to 9 seconds in.
class FirstEventTest : public GameTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(FirstEventTest, ComesAtTheNinthChangeOfTheSecond) {
    const uint32_t start = GetParam();  // ms into the wall clock's second 30
    headless::SetAutoStep(0);
    headless::SetClock(0);
    headless::SetWallSecond(30);
    headless::SetClock(start);
    m->EvtClk[0] = 12;
    m->EvtClk[1] = 12;
    headless::SoundLog().clear();

    // The ninth change after the start is to second 39, at clock 9000; the
    // first step at or after it reads it, the step after counts it.
    uint32_t reads = start;
    while (reads < 9000) reads += 10;
    const uint32_t expected = reads + 10;

    uint32_t at = 0;
    for (int step = 0; step < 1000 && at == 0; ++step) {
        m->Evt5();
        if (step == 1) {
            EXPECT_EQ(m->JIK.text, "1") << "a second has not passed yet";
        }
        if (Played("AHA") == 1) at = headless::Clock();
        headless::Advance(10);
    }
    EXPECT_EQ(at, expected);
    EXPECT_GT(at - start, 8000u);
    EXPECT_LE(at - start, 9010u);
    EXPECT_EQ(m->JIK.text, "10");
    EXPECT_EQ(m->EvtClk[2], 0);
    EXPECT_EQ(m->Evn.text, m->EvtName[size_t(m->EvtNo)]);

    // "10" lasts one step; the next shows "0" and draws nothing.
    m->Evt5();
    EXPECT_EQ(m->JIK.text, "0");
    EXPECT_EQ(Played("AHA"), 1);
}

INSTANTIATE_TEST_SUITE_P(StartPhases, FirstEventTest, ::testing::Values(0u, 5u, 500u, 990u),
                         [](const auto& p) { return fixture::Name("At", p.param, "ms"); });

struct DrawCase {
    float r;
    int16_t p1Out, p2Out;
    int16_t code;
};

class EventDrawTest : public GameTest, public ::testing::WithParamInterface<DrawCase> {};

// The queued value is the first draw after the reseed; the event is named in
// Evn and announced with "AHA" in the background.
TEST_P(EventDrawTest, CodeFromSevenTimesR) {
    const DrawCase& c = GetParam();
    m->P1Out = c.p1Out;
    m->P2Out = c.p2Out;
    m->EvtNo = 3;
    m->Evn.text = "";
    headless::SoundLog().clear();
    headless::ClearRandom();
    headless::QueueRandom({c.r});
    m->Evt6();
    EXPECT_EQ(headless::Reseeds(), 1);
    EXPECT_EQ(headless::RandomDraws(), 1);
    EXPECT_EQ(m->EvtNo, c.code);
    EXPECT_EQ(m->Evn.text, m->EvtName[size_t(c.code)]);
    EXPECT_FALSE(m->Evn.text.empty());
    EXPECT_EQ(Played("AHA"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Draws, EventDrawTest,
    ::testing::Values(DrawCase{0.0f, 0, 0, 0}, DrawCase{0.07f, 0, 0, 0},     // 0.49
                      DrawCase{0.0715f, 0, 0, 1},                            // 0.5005
                      DrawCase{0.15f, 0, 0, 1}, DrawCase{0.15f, 1, 0, 7},    // player 1 out
                      DrawCase{0.15f, 0, 1, 1},                              // only player 1 swaps
                      DrawCase{0.3f, 0, 0, 2}, DrawCase{0.3f, 0, 1, 7},      // player 2 out
                      DrawCase{0.3f, 1, 0, 2},
                      DrawCase{0.5f, 0, 0, 4},                               // 3.5 exactly
                      DrawCase{0.72f, 0, 0, 5},                              // the one in force may repeat
                      DrawCase{0.9f, 0, 0, 6},
                      DrawCase{0.93f, 0, 0, 7},
                      // The largest r below 1: 8 and 9 are never drawn.
                      DrawCase{0.99999994f, 0, 0, 7}, DrawCase{0.99999994f, 1, 1, 7}),
                         [](const auto& p) { return fixture::Name("R", p.param.r, "_P1Out", p.param.p1Out, "_P2Out", p.param.p2Out); });

TEST_F(EventClockTest, RepeatedEventIsAnnouncedAgain) {
    m->EvtNo = 3;
    m->Evn.text = "";
    headless::SoundLog().clear();
    headless::QueueRandom({3.0f / 7.0f});
    m->Evt6();
    EXPECT_EQ(m->EvtNo, 3);
    EXPECT_EQ(m->Evn.text, "糞のみ");
    EXPECT_EQ(Played("AHA"), 1);
}

struct LevelCase {
    const char* name;
    int16_t level;                  // before the step
    int32_t gold, meat, veg, dung;  // player 1's catches
    int16_t after;
    const char* evn;                // Evn after the step; it reads "before" first
    int aha;
};

class LevelTest : public GameTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelTest, RisesAtEachFiftyCatches) {
    const LevelCase& c = GetParam();
    m->OneP = 1;
    m->Level = c.level;
    m->P1Gold = c.gold; m->P1Meat = c.meat; m->P1Veg = c.veg; m->P1Dung = c.dung;
    m->Evn.text = "before";
    headless::SoundLog().clear();
    m->Evt7();
    EXPECT_EQ(m->Level, c.after);
    EXPECT_EQ(m->Evn.text, c.evn);
    EXPECT_EQ(Played("AHA"), c.aha);
    EXPECT_EQ(m->EvtNo, 5);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelTest,
    ::testing::Values(
        LevelCase{"FortyNine", 0, 10, 10, 10, 19, 0, "before", 0},
        LevelCase{"FiftyWithDung", 0, 10, 10, 10, 20, 50, "ｱｲﾃﾑ増", 1},
        LevelCase{"Hundred", 50, 100, 0, 0, 0, 100, "ｱｲﾃﾑ増+中速度", 1},
        LevelCase{"HundredFiftySaysNothing", 100, 0, 0, 0, 150, 150, "before", 0},
        LevelCase{"TwoHundred", 150, 50, 50, 50, 50, 200, "暗闇+ｱｲﾃﾑ+中速度", 1},
        LevelCase{"TwoFiftyAnnouncesTwice", 200, 250, 0, 0, 0, 250, "暗闇+ｱｲﾃﾑ+最高速", 2},
        LevelCase{"ThreeHundred", 250, 0, 300, 0, 0, 300, "暗闇+ｱｲﾃﾑ+最高速", 2},
        LevelCase{"AtMostFiftyAStep", 250, 10000, 0, 0, 0, 300, "暗闇+ｱｲﾃﾑ+最高速", 2},
        LevelCase{"BelowTheNext", 300, 349, 0, 0, 0, 300, "before", 0},
        // The last level that fits in 16 bits, then no further rise.
        LevelCase{"LastStep", 32700, 40000, 0, 0, 0, 32750, "暗闇+ｱｲﾃﾑ+最高速", 2},
        LevelCase{"TopsOut", 32750, 40000, 0, 0, 0, 32750, "before", 0}),
    [](const auto& p) { return std::string(p.param.name); });
