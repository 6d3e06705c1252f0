// The frame drawing on small synthetic pictures, so that each rule shows in
// a pixel: what the sprite pair leaves alone, the shadow's AND, the right
// cloud's inversion, the clipping and the frame's offset copy.
#include <cmath>

#include "tests/fixture.h"

namespace {

constexpr uint32_t kRed = Rgb(255, 0, 0);
constexpr uint32_t kSky = Rgb(40, 90, 200);
constexpr uint32_t kGrey = Rgb(200, 200, 200);

void Paint(Pane& p, const Surface& pic) {
    p.picture = pic;
    p.Repaint();
}

// Leftmost x in row y of s whose pixel is c, or -1.
int32_t FirstX(const Surface& s, int32_t y, uint32_t c) {
    for (int32_t x = 0; x < s.w; ++x)
        if (s.at(x, y) == c) return x;
    return -1;
}

class FrameTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Blank sprites draw nothing: a white mask keeps the destination and a
        // white picture restores it.
        for (Pane* p : {&m->Pic.C1[0], &m->Pic.C1[1], &m->Pic.C1D, &m->Pic.God, &m->Pic.Dev, &m->Pic.Kage,
                        &m->Pic.Mono, &m->Pic.Mono2, &m->Pic.MonoD, &m->Pic.Cloud[4], &m->Pic.Cloud[5],
                        &m->Pic.Hika})
            Paint(*p, Surface(p->Dc()->w, p->Dc()->h, kWhite));
        Paint(m->Pic.M2, Surface(409, 255, kSky));
        for (size_t i = 0; i < 10; ++i) m->ItemY[i] = 300;  // below the playfield
        m->AnimTick = 0;  // no item flight in this frame
        m->P1Y = 8000;
        m->P2Y = 8000;
    }
    const Surface& Buffer() { return *m->Main[1].Dc(); }
};

}  // namespace

TEST_F(FrameTest, SpriteLeavesWhiteMaskedPixelsAlone) {
    Surface mask(19, 19, kWhite), pic(19, 19, kWhite);
    for (int32_t y = 0; y < 19; ++y)
        for (int32_t x = 0; x < 10; ++x) {
            mask.at(x, y) = kBlack;
            pic.at(x, y) = x == 0 ? kWhite : kRed;  // white inside the shape is a colour too
        }
    Paint(m->Pic.MonoD, mask);
    Surface items(76, 19, kWhite);
    BitBlt(&items, 19, 0, 19, 19, &pic, 0, 0, SRCCOPY);
    Paint(m->Pic.Mono, items);
    m->ItemKind[0] = 1;
    m->ItemX[0] = 50;
    m->ItemY[0] = 60;
    m->Evt1();
    EXPECT_EQ(Buffer().at(50, 65), kWhite);
    EXPECT_EQ(Buffer().at(51, 65), kRed);
    EXPECT_EQ(Buffer().at(59, 65), kRed);
    EXPECT_EQ(Buffer().at(60, 65), kSky);
    EXPECT_EQ(Buffer().at(68, 78), kSky);
}

TEST_F(FrameTest, ShadowIsAnAndWithItsCheckerboard) {
    Surface kage(17, 7, kWhite);
    for (int32_t y = 0; y < 7; ++y)
        for (int32_t x = 0; x < 17; ++x)
            if ((x + y) % 2 == 0) kage.at(x, y) = kBlack;
    Paint(m->Pic.Kage, kage);
    m->B1X = 100;
    m->Evt1();
    EXPECT_EQ(Buffer().at(102, 210), kBlack);
    EXPECT_EQ(Buffer().at(103, 210), kSky);
    EXPECT_EQ(Buffer().at(103, 211), kBlack);
    EXPECT_EQ(Buffer().at(101, 210), kSky);
}

TEST_F(FrameTest, RightCloudInvertsTheSkyAndShowsItsPictureOnBlack) {
    // The cloud's shape covers the left 30 columns; inside it the picture is
    // grey in rows 0..15 and white below.
    Surface pic(71, 32, kWhite), mask(71, 32, kWhite);
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 30; ++x) {
            mask.at(x, y) = kBlack;
            if (y < 16) pic.at(x, y) = kGrey;
        }
    Paint(m->Pic.Cloud[4], pic);
    Paint(m->Pic.Cloud[5], mask);
    m->Evt1();
    EXPECT_EQ(Buffer().at(371, 46), kGrey & ~kSky);
    EXPECT_EQ(Buffer().at(371, 70), ~kSky);
    EXPECT_EQ(Buffer().at(405, 70), kSky);  // outside the shape
    // The left cloud, drawn the usual way, shows its picture.
    EXPECT_EQ(Buffer().at(0, 46), kGrey);
    EXPECT_EQ(Buffer().at(0, 70), kWhite);

    m->EvtNo = 0;  // darkness: the inverted black is white
    m->Evt1();
    EXPECT_EQ(Buffer().at(371, 46), kGrey);
    EXPECT_EQ(Buffer().at(371, 70), kWhite);
}

TEST_F(FrameTest, CloudsAreCutAtBothEdgesAndReadOnlyTheirLeft63Columns) {
    Surface pic(71, 32, kRed), mask(71, 32, kBlack);
    Paint(m->Pic.Cloud[4], pic);
    Paint(m->Pic.Cloud[5], mask);
    m->Evt1();
    // The left cloud at x -26 shows its 37 right-hand columns.
    EXPECT_EQ(Buffer().at(36, 50), kRed);
    EXPECT_EQ(Buffer().at(37, 50), kSky);
    // The right cloud at x 370 keeps its 39 left-hand columns.
    EXPECT_EQ(Buffer().at(369, 50), kSky);
    EXPECT_EQ(Buffer().at(370, 50), kRed & ~kSky);
    EXPECT_EQ(Buffer().at(408, 50), kRed & ~kSky);
}

TEST_F(FrameTest, FrameFourReadsBeyondTheTopFiguresAndMovesTheLight) {
    Paint(m->Pic.God, Surface(63, 56, kBlack));
    Surface hika(16, 14, kWhite);
    for (int32_t y = 0; y < 7; ++y)
        for (int32_t x = 0; x < 16; ++x) {
            hika.at(x, y) = kRed;
            hika.at(x, y + 7) = kBlack;
        }
    Paint(m->Pic.Hika, hika);
    m->AnimFrame = 0;
    m->Evt1();
    EXPECT_EQ(Buffer().at(0, 40), kBlack);
    EXPECT_EQ(Buffer().at(1, 27), kSky);
    EXPECT_EQ(Buffer().at(2, 27), kRed);

    m->AnimFrame = 4;
    m->Evt1();
    EXPECT_EQ(Buffer().at(0, 40), kSky);  // cell x 84 lies beyond the 63-wide pane
    EXPECT_EQ(Buffer().at(0, 27), kRed);  // the light at x -2 loses two columns
    EXPECT_EQ(Buffer().at(13, 27), kRed);
    EXPECT_EQ(Buffer().at(14, 27), kSky);
}

TEST_F(FrameTest, FrameLandsOnePixelInLeavingTheTopRowAndLeftColumnBlack) {
    Paint(m->Pic.M2, Surface(409, 255, kWhite));
    m->Evt1();
    const Surface& field = *m->Main[0].Dc();
    EXPECT_EQ(field.at(0, 0), kBlack);
    EXPECT_EQ(field.at(200, 0), kBlack);
    EXPECT_EQ(field.at(0, 200), kBlack);
    EXPECT_EQ(field.at(1, 1), kWhite);
    EXPECT_EQ(field.at(408, 224), kWhite);
}

struct BallCase {
    float x;
    int32_t ballX, shadowX;
};

class BallDrawTest : public FrameTest, public ::testing::WithParamInterface<BallCase> {};

TEST_P(BallDrawTest, BallOnesRealXIsRoundedHalfToEven) {
    Paint(m->Pic.MonoD, Surface(19, 19, kBlack));
    Paint(m->Pic.Mono2, Surface(38, 19, kRed));
    Paint(m->Pic.Kage, Surface(17, 7, kBlack));
    m->B1X = GetParam().x;
    m->B1Y = 100;
    m->Evt1();
    EXPECT_EQ(FirstX(Buffer(), 105, kRed), GetParam().ballX);
    EXPECT_EQ(FirstX(Buffer(), 212, kBlack), GetParam().shadowX);
}

INSTANTIATE_TEST_SUITE_P(Rounding, BallDrawTest,
                         ::testing::Values(BallCase{100.5f, 100, 102}, BallCase{101.5f, 102, 104},
                                           BallCase{100.4f, 100, 102}),
                         [](const auto& p) { return fixture::Name("X", p.param.x); });

struct CopyCase {
    const char* name;
    int16_t p1Out, p2Out, evt, oneP, level;
    uint64_t copies;  // into the back buffer, then one to the playfield
    int16_t extra;
};

class CopyCountTest : public FrameTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(CopyCountTest, CopiesFollowPlayersInAndItems) {
    const CopyCase& c = GetParam();
    m->P1Out = c.p1Out;
    m->P2Out = c.p2Out;
    m->EvtNo = c.evt;
    m->OneP = c.oneP;
    m->Level = c.level;
    uint64_t before = headless::BitBltCount();
    m->Evt1();
    EXPECT_EQ(headless::BitBltCount() - before, c.copies + 1);
    EXPECT_EQ(m->Extra, c.extra);
}

INSTANTIATE_TEST_SUITE_P(
    Copies, CopyCountTest,
    ::testing::Values(CopyCase{"BothIn", 0, 0, 5, 0, 0, 33, 0},
                      CopyCase{"BothInMoreItems", 0, 0, 6, 0, 0, 43, 5},
                      CopyCase{"BothOut", 1, 1, 5, 0, 0, 21, 0},
                      CopyCase{"OnePlayer", 0, 1, 5, 1, 0, 27, 0},
                      CopyCase{"OnePlayerLevel50", 0, 1, 5, 1, 50, 37, 5}),
    [](const ::testing::TestParamInfo<CopyCase>& p) { return std::string(p.param.name); });

struct BackgroundCase {
    int16_t evt, oneP, level;
    bool dark;
};

class BackgroundTest : public FrameTest, public ::testing::WithParamInterface<BackgroundCase> {};

TEST_P(BackgroundTest, DarknessIsEventZeroOrLevel200) {
    m->EvtNo = GetParam().evt;
    m->OneP = GetParam().oneP;
    m->Level = GetParam().level;
    m->Evt1();
    EXPECT_EQ(Buffer().at(200, 1), GetParam().dark ? kBlack : kSky);
}

INSTANTIATE_TEST_SUITE_P(Background, BackgroundTest,
                         ::testing::Values(BackgroundCase{0, 0, 0, true}, BackgroundCase{5, 0, 0, false},
                                           BackgroundCase{7, 0, 0, false}, BackgroundCase{5, 1, 150, false},
                                           BackgroundCase{5, 1, 200, true}, BackgroundCase{5, 1, 250, true}),
                         [](const auto& p) { return fixture::Name("Evt", p.param.evt, "_OneP", p.param.oneP, "_Level", p.param.level); });

TEST_F(FrameTest, MoreItemsEndWithTheirEventAndCaptionsShowTheCounts) {
    m->EvtNo = 6;
    m->Evt1();
    EXPECT_EQ(m->Extra, 5);
    m->EvtNo = 2;
    m->P1Gold = 12;
    m->P2Dung = 3;
    m->Evt1();
    EXPECT_EQ(m->Extra, 0);
    EXPECT_EQ(m->P1S.text, "12 0 0 0");
    EXPECT_EQ(m->P2S.text, "0 0 0 3");
}
