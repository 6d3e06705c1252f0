// Item catches and flight through Evt3: the box gaps with the player's box
// 26 high, the effect and count of each kind, the alternating order across
// the wrap of ItemParity, who can catch, and the ground.
#include <string>
#include <vector>

#include "platform/sound.h"
#include "tests/fixture.h"

namespace {

class ItemsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        m->AnimTick = 0;  // no flight step unless a test asks for one
        m->P2Out = 1;
        logged = headless::SoundLog().size();
    }
    void PutItem(int16_t x, int16_t y, int16_t kind = 3) {
        m->ItemX[0] = x; m->ItemY[0] = y; m->ItemKind[0] = kind;
    }
    void Step() {
        const int16_t slot = 0;
        m->Evt3(slot);
    }
    // The effects started since the test began.
    std::vector<std::string> Effects() const { return fixture::Sounds(logged); }
    size_t logged = 0;
    int32_t P1Caught() const { return m->P1Gold + m->P1Meat + m->P1Veg + m->P1Dung; }
};

// ---- Horizontal gap: item x = player's x + d ----

class ItemHorizontalGap : public ItemsTest, public ::testing::WithParamInterface<int> {};

TEST_P(ItemHorizontalGap, MissesOnePixelRight) {
    const int d = GetParam();
    PutItem(int16_t(100 + d), 180);
    m->P1X = 100;
    Step();
    const bool caught = (d >= -19 && d <= 0) || (d >= 2 && d <= 21);
    EXPECT_EQ(P1Caught(), caught ? 1 : 0) << "d " << d;
}

INSTANTIATE_TEST_SUITE_P(Gaps, ItemHorizontalGap, ::testing::Range(-22, 24),
                         [](const auto& p) { return fixture::Name("Gap", p.param); });

// ---- Vertical gap: item tops for a player standing at 180 ----

class ItemVerticalGap : public ItemsTest, public ::testing::WithParamInterface<int> {};

TEST_P(ItemVerticalGap, TopsFrom161To180And187To206) {
    const int top = GetParam();
    PutItem(190, int16_t(top));
    Step();
    const bool caught = (top >= 161 && top <= 180) || (top >= 187 && top <= 206);
    EXPECT_EQ(P1Caught(), caught ? 1 : 0) << "top " << top;
}

INSTANTIATE_TEST_SUITE_P(Gaps, ItemVerticalGap, ::testing::Range(158, 210),
                         [](const auto& p) { return fixture::Name("Y", p.param); });

// ---- What a catch does, by kind and player ----

struct Kind {
    int player;
    int16_t kind;
    const char* effect;
};

class CatchKind : public ItemsTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(CatchKind, PlaysCountsAndRespawns) {
    const Kind k = GetParam();
    if (k.player == 2) {
        m->P1Out = 1;
        m->P2Out = 0;
        m->P2X = 250;
        PutItem(250, 180, k.kind);
    } else {
        PutItem(190, 180, k.kind);
    }
    headless::QueueRandom({0.5f, 0.5f, 0.5f});
    Step();
    EXPECT_EQ(Effects(), std::vector<std::string>{std::string(k.effect) + ":0"});
    // Counts in the order gold, meat, vegetable, dung.
    const int32_t g = k.kind == 3, mt = k.kind == 1, v = k.kind == 2, dg = k.kind == 0;
    if (k.player == 1)
        EXPECT_EQ(M::CountText(m->P1Gold, m->P1Meat, m->P1Veg, m->P1Dung), M::CountText(g, mt, v, dg));
    else
        EXPECT_EQ(M::CountText(m->P2Gold, m->P2Meat, m->P2Veg, m->P2Dung), M::CountText(g, mt, v, dg));
    // Respawned: 10 x 0.5 + 1, 8 x 0.5 + 4, roll 2 (vegetable from the left).
    EXPECT_EQ(m->ItemX[0], 10);
    EXPECT_EQ(m->ItemY[0], 22);
    EXPECT_EQ(m->ItemVx[0], 6);
    EXPECT_EQ(m->ItemVy[0], 8);
    EXPECT_EQ(m->ItemKind[0], 2);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CatchKind, ::testing::Values(
    Kind{1, 0, "u1"}, Kind{1, 1, "n1"}, Kind{1, 2, "y1"}, Kind{1, 3, "k1"},
    Kind{2, 0, "u1"}, Kind{2, 1, "n1"}, Kind{2, 2, "y1"}, Kind{2, 3, "k1"}),
                         [](const auto& p) { return fixture::Name("Player", p.param.player, "_Kind", p.param.kind); });

// ---- The order of the two tests ----

TEST_F(ItemsTest, OrderAlternatesAcrossTheWrapOfItemParity) {
    m->P2Out = 0;
    m->P1X = 190; m->P2X = 200;
    m->ItemParity = 199;
    // 200 is even: player 1 first; then the counter wraps to 0.
    PutItem(195, 180);
    Step();
    EXPECT_EQ(m->P1Gold, 1);
    EXPECT_EQ(m->P2Gold, 0);
    EXPECT_EQ(m->ItemParity, 0);
    // 1 is odd: player 2 first.
    PutItem(195, 180);
    Step();
    EXPECT_EQ(m->P1Gold, 1);
    EXPECT_EQ(m->P2Gold, 1);
    EXPECT_EQ(m->ItemParity, 1);
}

// ---- Who catches ----

// An out player still stands where it was: player 1 at 190 after losing
// its ball on the ground, player 2 at 210 all through a one-player match.
class OutPlayer : public ItemsTest, public ::testing::WithParamInterface<int> {};

TEST_P(OutPlayer, NeverCatches) {
    const bool first = GetParam() == 1;
    m->P1Out = first ? 1 : 0;
    m->P2Out = 1;
    m->OneP = first ? 0 : 1;
    if (!first) m->P1X = 60;  // player 1 in play, away from the item
    PutItem(first ? 190 : 210, 180);
    Step();
    EXPECT_EQ(P1Caught(), 0);
    EXPECT_EQ(m->P2Gold + m->P2Meat + m->P2Veg + m->P2Dung, 0);
    EXPECT_TRUE(Effects().empty());
    EXPECT_EQ(m->ItemY[0], 180);
}

INSTANTIATE_TEST_SUITE_P(Players, OutPlayer, ::testing::Values(1, 2),
                         [](const auto& p) { return fixture::Name("Player", p.param); });

TEST_F(ItemsTest, AStoppedPlayerStillCatches) {
    m->EvtNo = 1;
    PutItem(190, 180);
    Step();
    EXPECT_EQ(m->P1Gold, 1);
}

// ---- Flight and the ground ----

struct Flight {
    Whole tick;
    int16_t y, vy;
    int16_t expectY;
};

class ItemFlight : public ItemsTest, public ::testing::WithParamInterface<Flight> {};

TEST_P(ItemFlight, OnTickTwoAndRespawnedFrom210) {
    const Flight f = GetParam();
    m->P1Out = 1;
    m->AnimTick = f.tick;
    PutItem(100, f.y);
    m->ItemVy[0] = f.vy;
    m->ItemVx[0] = 4;
    headless::QueueRandom({0.5f, 0.5f, 0.5f});
    Step();
    EXPECT_EQ(m->ItemY[0], f.expectY);
    if (f.expectY == 22) EXPECT_EQ(m->ItemX[0], 10);  // respawned at the left corner
    else if (f.tick == 2) EXPECT_EQ(m->ItemX[0], 104);
    else EXPECT_EQ(m->ItemX[0], 100);
}

INSTANTIATE_TEST_SUITE_P(Ground, ItemFlight, ::testing::Values(
    Flight{2, 205, -4, 209}, Flight{2, 205, -5, 22}, Flight{2, 200, -12, 22}, Flight{2, 100, 3, 97},
    Flight{0, 205, -5, 205}, Flight{1, 205, -5, 205}, Flight{3, 205, -5, 205}, Flight{5, 205, -5, 205}),
                         [](const auto& p) { return fixture::Name("Tick", p.param.tick, "_Y", p.param.y, "_Vy", p.param.vy); });

TEST_F(ItemsTest, ACaughtItemTakesItsFirstFlightStepInTheSameCall) {
    m->AnimTick = 2;
    PutItem(190, 180);
    m->ItemVy[0] = 10;
    headless::QueueRandom({0.5f, 0.5f, 0.5f});
    Step();
    EXPECT_EQ(m->P1Gold, 1);
    // Respawned at (10, 22) with speeds 6 and 8, then one flight step.
    EXPECT_EQ(m->ItemX[0], 16);
    EXPECT_EQ(m->ItemY[0], 14);
    EXPECT_EQ(m->ItemVy[0], 7);
}

}  // namespace
