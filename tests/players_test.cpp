// The players' step: pushes and their rounding, both walk keys at once, the
// edges, stopped and out players, the speed level and the frame advance.
#include <cmath>
#include <vector>

#include "platform/keys.h"
#include "tests/fixture.h"

namespace {

const float kSixth = 1.0f / 6.0f;         // 0.16666667, just above 1/6
const float kFiveSixths = 5.0f / 6.0f;    // 0.83333331, just below 5/6
float Below(float r) { return std::nextafter(r, 0.0f); }
float Above(float r) { return std::nextafter(r, 1.0f); }

class PlayersTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        m->OneP = 0;
        m->AnimTick = 1;  // no jump step unless a test asks for one
    }
    int DrawsOf(const std::vector<float>& r) {
        headless::QueueRandom(r);
        const int before = headless::RandomDraws();
        m->Evt2();
        return headless::RandomDraws() - before;
    }
};

// ---- One walk key: 3 px, the facing, and the push from one draw ----

const char* KeyName(int32_t vk) {
    switch (vk) {
    case VK_LEFT: return "Left";
    case VK_RIGHT: return "Right";
    case VK_Z: return "Z";
    case VK_X: return "X";
    default: return "Other";
    }
}

struct Walk {
    int32_t key;
    float r;
    float push;  // player 1's real or player 2's whole push
};

class WalkKey : public PlayersTest, public ::testing::WithParamInterface<Walk> {};

TEST_P(WalkKey, MovesFacesAndPushes) {
    const Walk w = GetParam();
    keys::SetHeld(w.key, true);
    EXPECT_EQ(DrawsOf({w.r}), 1);
    const bool left = w.key == VK_LEFT || w.key == VK_Z;
    if (w.key == VK_LEFT || w.key == VK_RIGHT) {
        EXPECT_EQ(m->P1X, left ? 187 : 193);
        EXPECT_EQ(m->P1Face, left ? 1 : 0);
        EXPECT_EQ(m->P1Push, w.push);
        EXPECT_EQ(m->P2Push, 0);
    } else {
        EXPECT_EQ(m->P2X, left ? 207 : 213);
        EXPECT_EQ(m->P2Face, left ? 1 : 0);
        EXPECT_EQ(m->P2Push, int16_t(w.push));
        EXPECT_EQ(m->P1Push, 0.0f);
    }
}

// Player 2's push is 6 + 3r rounded, halves to even, from the double value:
// the float nearest 1/6 lies above it, so 6.5000000149 rounds up to 7.
INSTANTIATE_TEST_SUITE_P(Pushes, WalkKey, ::testing::Values(
    Walk{VK_LEFT, 0.25f, -6.75f}, Walk{VK_RIGHT, 0.5f, 7.5f}, Walk{VK_RIGHT, 0.0f, 6.0f},
    Walk{VK_RIGHT, Below(1.0f), 9.0f},
    Walk{VK_X, 0.0f, 6}, Walk{VK_X, Below(kSixth), 6}, Walk{VK_X, kSixth, 7},
    Walk{VK_X, Below(0.5f), 7}, Walk{VK_X, 0.5f, 8}, Walk{VK_X, kFiveSixths, 8},
    Walk{VK_X, Above(kFiveSixths), 9}, Walk{VK_X, Below(1.0f), 9},
    Walk{VK_Z, Below(kSixth), -6}, Walk{VK_Z, kSixth, -7}, Walk{VK_Z, Below(0.5f), -7},
    Walk{VK_Z, 0.5f, -8}, Walk{VK_Z, kFiveSixths, -8}, Walk{VK_Z, Above(kFiveSixths), -9}),
                         [](const auto& p) { return fixture::Name(KeyName(p.param.key), "_R", p.param.r); });

// ---- Both walk keys: stays, faces right, rightward push, two draws ----

class BothWalkKeys : public PlayersTest, public ::testing::WithParamInterface<int> {};

TEST_P(BothWalkKeys, RightwardPushFromTheSecondDraw) {
    if (GetParam() == 1) {
        m->P1Face = 1;
        keys::SetHeld(VK_LEFT, true);
        keys::SetHeld(VK_RIGHT, true);
        EXPECT_EQ(DrawsOf({0.0f, 0.5f}), 2);
        EXPECT_EQ(m->P1X, 190);
        EXPECT_EQ(m->P1Face, 0);
        EXPECT_EQ(m->P1Push, 7.5f);
    } else {
        m->P2Face = 1;
        keys::SetHeld(VK_Z, true);
        keys::SetHeld(VK_X, true);
        EXPECT_EQ(DrawsOf({0.0f, 0.5f}), 2);
        EXPECT_EQ(m->P2X, 210);
        EXPECT_EQ(m->P2Face, 0);
        EXPECT_EQ(m->P2Push, 8);
    }
}

INSTANTIATE_TEST_SUITE_P(Players, BothWalkKeys, ::testing::Values(1, 2),
                         [](const auto& p) { return fixture::Name("Player", p.param); });

// ---- The edges: 0 and 381, with the facing and push of the key ----

struct Edge {
    int player;
    int16_t x;
    int32_t key;
    int16_t expectX;
};

class WalkIntoEdge : public PlayersTest, public ::testing::WithParamInterface<Edge> {};

TEST_P(WalkIntoEdge, ClampsButStillTurnsAndPushes) {
    const Edge e = GetParam();
    const bool left = e.key == VK_LEFT || e.key == VK_Z;
    keys::SetHeld(e.key, true);
    if (e.player == 1) {
        m->P1X = e.x;
        m->P1Face = left ? 0 : 1;
        m->Evt2();
        EXPECT_EQ(m->P1X, e.expectX);
        EXPECT_EQ(m->P1Face, left ? 1 : 0);
        EXPECT_EQ(m->P1Push < 0, left);
    } else {
        m->P2X = e.x;
        m->P2Face = left ? 0 : 1;
        m->Evt2();
        EXPECT_EQ(m->P2X, e.expectX);
        EXPECT_EQ(m->P2Face, left ? 1 : 0);
        EXPECT_EQ(m->P2Push < 0, left);
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, WalkIntoEdge, ::testing::Values(
    Edge{1, 0, VK_LEFT, 0}, Edge{1, 2, VK_LEFT, 0}, Edge{1, 3, VK_LEFT, 0}, Edge{1, 381, VK_RIGHT, 381},
    Edge{1, 379, VK_RIGHT, 381}, Edge{1, 378, VK_RIGHT, 381}, Edge{2, 0, VK_Z, 0}, Edge{2, 1, VK_Z, 0},
    Edge{2, 381, VK_X, 381}, Edge{2, 380, VK_X, 381}),
                         [](const auto& p) { return fixture::Name("Player", p.param.player, "_X", p.param.x, "_", KeyName(p.param.key)); });

// ---- Stopped and out players: keys count for nothing, jumps go on ----

struct Stop {
    int player;
    int16_t evtNo;
    int16_t out;
};

class IgnoredKeys : public PlayersTest, public ::testing::WithParamInterface<Stop> {};

TEST_P(IgnoredKeys, NoWalkNoJumpNoDrawButTheJumpUnderWayGoesOn) {
    const Stop s = GetParam();
    m->EvtNo = s.evtNo;
    m->AnimTick = 3;
    for (int32_t k : {VK_LEFT, VK_UP, VK_Z, VK_S}) keys::SetHeld(k, true);
    if (s.player == 1) {
        m->P1Out = s.out;
        m->P1Face = 0;
        m->P1InJump = 1; m->P1Jump = 5; m->P1Y = 150;
        // Player 2 walks left and starts a jump: one draw, its own.
        EXPECT_EQ(DrawsOf({0.5f}), 1);
        EXPECT_EQ(m->P1X, 190);
        EXPECT_EQ(m->P1Face, 0);
        EXPECT_EQ(m->P1Push, 0.0f);
        EXPECT_EQ(m->P1Jump, 4);
        EXPECT_EQ(m->P1Y, 145);
        EXPECT_EQ(m->P2X, 207);
        EXPECT_EQ(m->P2InJump, 1);
    } else {
        m->P2Out = s.out;
        m->P2Face = 0;
        m->P2InJump = 1; m->P2Jump = 5; m->P2Y = 150;
        EXPECT_EQ(DrawsOf({0.5f}), 1);
        EXPECT_EQ(m->P2X, 210);
        EXPECT_EQ(m->P2Face, 0);
        EXPECT_EQ(m->P2Push, 0);
        EXPECT_EQ(m->P2Jump, 4);
        EXPECT_EQ(m->P2Y, 145);
        EXPECT_EQ(m->P1X, 187);
        EXPECT_EQ(m->P1InJump, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(StopsAndOuts, IgnoredKeys, ::testing::Values(
    Stop{1, 1, 0}, Stop{1, 5, 1}, Stop{2, 2, 0}, Stop{2, 5, 1}),
                         [](const auto& p) { return fixture::Name("Player", p.param.player, "_Evt", p.param.evtNo, "_Out", p.param.out); });

TEST_F(PlayersTest, AJumpOfAPlayerOutEndsAt180AndThePlayerStaysOut) {
    m->P1Out = 1; m->P1Y = 8000; m->P1InJump = 1; m->P1Jump = -10;
    m->AnimTick = 0;
    m->Evt2();
    EXPECT_EQ(m->P1Y, 180);
    EXPECT_EQ(m->P1InJump, 0);
    EXPECT_EQ(m->P1Jump, -11);
    EXPECT_EQ(m->P1Out, 1);
}

// ---- Speed level ----

struct SpeedCase {
    int16_t oneP, evtNo, level;
    Whole before, expect;
};

class SpeedLevel : public PlayersTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedLevel, FollowsEventAndLevel) {
    const SpeedCase c = GetParam();
    m->OneP = c.oneP; m->EvtNo = c.evtNo; m->Level = c.level; m->Speed = c.before;
    m->Evt2();
    EXPECT_EQ(m->Speed, c.expect);
}

// A two-player match sets it anew every step; a one-player match never lowers it.
INSTANTIATE_TEST_SUITE_P(Levels, SpeedLevel, ::testing::Values(
    SpeedCase{0, 5, 0, 2, 0}, SpeedCase{0, 7, 0, 0, 2}, SpeedCase{0, 6, 0, 1, 0},
    SpeedCase{1, 5, 0, 2, 2}, SpeedCase{1, 5, 99, 0, 0}, SpeedCase{1, 5, 100, 0, 1},
    SpeedCase{1, 5, 249, 0, 1}, SpeedCase{1, 5, 250, 0, 2}, SpeedCase{1, 5, 300, 1, 2}),
                         [](const auto& p) { return fixture::Name("OneP", p.param.oneP, "_Evt", p.param.evtNo, "_Level", p.param.level, "_Speed", p.param.before); });

// ---- Ticks and frames ----

struct Advance {
    int16_t oneP, evtNo, level;
    Whole tick, frame;
    Whole expectTick, expectFrame;
};

class FrameAdvance : public PlayersTest, public ::testing::WithParamInterface<Advance> {};

TEST_P(FrameAdvance, OnceEveryCycleOfSixMinusSpeed) {
    const Advance a = GetParam();
    m->OneP = a.oneP; m->EvtNo = a.evtNo; m->Level = a.level;
    m->AnimTick = a.tick; m->AnimFrame = a.frame;
    m->Evt2();
    EXPECT_EQ(m->AnimTick, a.expectTick);
    EXPECT_EQ(m->AnimFrame, a.expectFrame);
}

INSTANTIATE_TEST_SUITE_P(Cycles, FrameAdvance, ::testing::Values(
    Advance{0, 5, 0, 4, 1, 5, 1}, Advance{0, 5, 0, 5, 1, 0, 2}, Advance{0, 5, 0, 5, 2, 0, 0},
    // Frame 4 from the end of the last match wraps to 0 at the first advance.
    Advance{0, 5, 0, 5, 4, 0, 0}, Advance{0, 5, 0, 0, 4, 1, 4},
    Advance{1, 5, 100, 3, 0, 4, 0}, Advance{1, 5, 100, 4, 0, 0, 1},
    Advance{0, 7, 0, 2, 0, 3, 0}, Advance{0, 7, 0, 3, 0, 0, 1},
    // The level is set before the test, so event 7 cuts the cycle at once.
    Advance{0, 7, 0, 4, 0, 0, 1}),
                         [](const auto& p) { return fixture::Name("OneP", p.param.oneP, "_Evt", p.param.evtNo, "_Level", p.param.level, "_Tick", p.param.tick, "_Frame", p.param.frame); });

}  // namespace
