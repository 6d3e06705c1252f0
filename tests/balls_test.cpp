// The balls' step: the box test's gaps through both tests of a step, ball
// 1's edges rounded one by one, the bounce and its random drift, the pacing.
// A bounce with no push draws one random number, so the draws count the hits.
#include <cmath>
#include <vector>

#include "tests/fixture.h"

namespace {

class BallsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        m->OneP = 0;
        m->BallTick = 0;  // no flight step in the next Evt4
    }
    // Ball b (1 or 2) at (x, y), its owner standing at (p, 180), no push.
    void Place(int b, float x, int16_t y, int16_t p) {
        if (b == 1) {
            m->B1X = x; m->B1Y = y; m->P1X = p;
        } else {
            m->B2X = int16_t(x); m->B2Y = y; m->P2X = p;
        }
    }
    int Hits(std::vector<float> r = std::vector<float>(2, 0.5f)) {
        headless::QueueRandom(r);
        const int before = headless::RandomDraws();
        m->Evt4();
        return headless::RandomDraws() - before;
    }
};

// ---- Horizontal gap: ball x = owner's x + d ----

class HorizontalGap : public BallsTest, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(HorizontalGap, NineteenWideFirstTwentyOneWideSecond) {
    const auto [ball, d] = GetParam();
    Place(ball, float(100 + d), 163, 100);
    // First test: a miss at d = 1, where the player's box reaches past the
    // 19-wide ball box on both sides. Second test: -21..21 all hit.
    const bool first = (d >= -19 && d <= 0) || (d >= 2 && d <= 21);
    const bool second = d >= -21 && d <= 21;
    EXPECT_EQ(Hits(), int(first) + int(second)) << "ball " << ball << ", d " << d;
}

INSTANTIATE_TEST_SUITE_P(Balls, HorizontalGap,
                         ::testing::Combine(::testing::Values(1, 2), ::testing::Range(-23, 24)),
                         [](const auto& p) { return fixture::Name("Ball", std::get<0>(p.param), "_Gap", std::get<1>(p.param)); });

// ---- Vertical gap: a player standing at 180, box 30 high ----

class VerticalGap : public BallsTest, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(VerticalGap, TopEdgeOrBottomEdgeInsideTheBall) {
    const auto [ball, y] = GetParam();
    Place(ball, 100.0f, int16_t(y), 100);
    // A hit leaves the ball at 163, where the second test hits again.
    const bool hit = (y >= 161 && y <= 180) || (y >= 191 && y <= 210);
    EXPECT_EQ(Hits(), hit ? 2 : 0) << "ball " << ball << ", y " << y;
}

INSTANTIATE_TEST_SUITE_P(Balls, VerticalGap,
                         ::testing::Combine(::testing::Values(1, 2), ::testing::Range(158, 214)),
                         [](const auto& p) { return fixture::Name("Ball", std::get<0>(p.param), "_Y", std::get<1>(p.param)); });

// ---- Ball 1's edges: each rounded by itself, from a single-precision sum ----

struct Edges {
    float b1x;
    int16_t p1x;
    int hits;
};

class BallOneEdges : public BallsTest, public ::testing::WithParamInterface<Edges> {};

TEST_P(BallOneEdges, RoundedOneByOne) {
    const Edges e = GetParam();
    Place(1, e.b1x, 163, e.p1x);
    EXPECT_EQ(Hits(), e.hits);
}

INSTANTIATE_TEST_SUITE_P(Fractions, BallOneEdges, ::testing::Values(
    // 170.5 -> 170, 189.5 -> 190: 20 wide, reaching the player at 190.
    Edges{170.5f, 190, 2},
    // 171.5 -> 172, 190.5 -> 190: 18 wide, missing 191 in the first test.
    Edges{171.5f, 191, 1},
    // Just below 2.5: the single-precision sum with 19 is 21.5 exactly,
    // which rounds to 22 and reaches the player at 22.
    Edges{std::nextafter(2.5f, 0.0f), 22, 2}),
                         [](const auto& p) { return fixture::Name("B1X", p.param.b1x); });

// ---- The bounce ----

TEST_F(BallsTest, BounceTakesThePushAndTheOwnersHeight) {
    m->P1Y = 150; m->P1X = 100; m->B1X = 100; m->B1Y = 140; m->P1Push = 7.25f;
    m->P2Y = 130; m->P2X = 50; m->B2X = 60; m->B2Y = 120; m->P2Push = -8;
    EXPECT_EQ(Hits({}), 0);
    EXPECT_EQ(m->B1Y, 133);
    EXPECT_EQ(m->B1Vy, 20);
    EXPECT_EQ(m->B1Vx, 7.25f);
    EXPECT_EQ(m->B1X, 100.0f);
    EXPECT_EQ(m->B2Y, 113);
    EXPECT_EQ(m->B2Vy, 20);
    EXPECT_EQ(m->B2Vx, -8);
    EXPECT_EQ(m->B2X, 60);
}

struct Drift {
    int ball;
    float r;
    float vx;
};

class RandomDrift : public BallsTest, public ::testing::WithParamInterface<Drift> {};

TEST_P(RandomDrift, ThreeRMinusThree) {
    const Drift d = GetParam();
    Place(d.ball, 100.0f, 163, 100);
    ASSERT_EQ(Hits({d.r, d.r}), 2);
    if (d.ball == 1)
        EXPECT_EQ(m->B1Vx, d.vx);
    else
        EXPECT_EQ(m->B2Vx, int16_t(d.vx));
}

// Ball 1 always drifts left, never by 0; ball 2's is whole, halves to even,
// and may be 0.
INSTANTIATE_TEST_SUITE_P(Bounces, RandomDrift, ::testing::Values(
    Drift{1, 0.0f, -3.0f}, Drift{1, 0.5f, -1.5f}, Drift{1, 0.96875f, -0.09375f},
    Drift{1, std::nextafter(1.0f, 0.0f), -3.0f / 16777216.0f},
    Drift{2, 0.0f, -3}, Drift{2, std::nextafter(1.0f / 6.0f, 0.0f), -3}, Drift{2, 1.0f / 6.0f, -2},
    Drift{2, 0.5f, -2}, Drift{2, 5.0f / 6.0f, -1}, Drift{2, std::nextafter(5.0f / 6.0f, 1.0f), 0},
    Drift{2, std::nextafter(1.0f, 0.0f), 0}),
                         [](const auto& p) { return fixture::Name("Ball", p.param.ball, "_R", p.param.r); });

// ---- Pacing: a flight step once BallTick reaches 5 - Speed ----

struct Pace {
    Whole speed;
    int16_t tick;
    bool flies;
};

class Pacing : public BallsTest, public ::testing::WithParamInterface<Pace> {};

TEST_P(Pacing, AtLeastFiveMinusSpeed) {
    const Pace p = GetParam();
    m->Speed = p.speed;
    m->BallTick = p.tick;
    m->Evt4();
    EXPECT_EQ(m->B1Y, p.flies ? 88 : 100);
    EXPECT_EQ(m->B2Y, p.flies ? 88 : 100);
    EXPECT_EQ(m->BallTick, p.flies ? 0 : p.tick + 1);
}

// A counter already past a shortened interval flies at the next call.
INSTANTIATE_TEST_SUITE_P(Speeds, Pacing, ::testing::Values(
    Pace{0, 3, false}, Pace{0, 4, true}, Pace{1, 2, false}, Pace{1, 3, true},
    Pace{2, 1, false}, Pace{2, 2, true}, Pace{2, 3, true}, Pace{2, 4, true}),
                         [](const auto& p) { return fixture::Name("Speed", p.param.speed, "_Tick", p.param.tick); });

TEST_F(BallsTest, AnOutBallStaysAndPlaysNoMoreEffects) {
    m->P1Out = 1; m->P1Y = 8000; m->B1Y = 235; m->B1Vy = -12;
    m->BallTick = 4;
    const size_t logged = headless::SoundLog().size();
    m->Evt4();
    EXPECT_EQ(m->B1Y, 235);
    EXPECT_EQ(headless::SoundLog().size(), logged);
}

}  // namespace
