// The end of a match on the headless backend: the wipe, the tally paced by
// a scripted wall clock, the banners on the result panel, the record, the
// wait for Space and the reset.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/sound.h"
#include "sound/game.h"
#include "sound/game_probe.h"
#include "tests/fixture.h"

namespace {

struct Counts {
    int32_t gold = 0, meat = 0, veg = 0, dung = 0;
};

std::vector<std::string> Effects() { return fixture::Sounds(); }
using fixture::Count;

// What the tally showed when line L had just been tallied.
struct LineSeen {
    int32_t reads = -1;  // wall clock readings made by then
    std::string coun1[5], coun2[5], p1s, p2s;
    int aha = 0;
};

class EndTest : public GameTest {
protected:
    // A match just ended: both players out, these counts, this kind of match.
    void Ended(const Counts& p1, const Counts& p2, int16_t oneP) {
        m->OneP = oneP;
        m->P1Out = 1; m->P2Out = 1;
        m->P1Y = 8000; m->P2Y = 8000;
        m->P1Gold = p1.gold; m->P1Meat = p1.meat; m->P1Veg = p1.veg; m->P1Dung = p1.dung;
        m->P2Gold = p2.gold; m->P2Meat = p2.meat; m->P2Veg = p2.veg; m->P2Dung = p2.dung;
        m->Main[3].visible = false;
    }

    // Runs the end of the match. The wall clock starts at `first` and moves
    // to the next second every 100 readings. Space is held once "ohy" has
    // started, that is in the wait, unless holdSpaceFirst holds it throughout.
    void Run(int32_t first = 20, bool holdSpaceFirst = false) {
        headless::SetWallClock([this, first] { return (first + reads++ / 100) % 60; });
        headless::SoundLog().clear();
        if (holdSpaceFirst) keys::SetHeld(VK_SPACE, true);
        headless::OnPump([this] {
            ++pumps;
            if (pumps == 1) widthAtFirstPump = m->Main[2].Width();
            int32_t line = m->TallyClk[2] - 1;
            if (line >= 0 && line < 5 && seen[line].reads < 0) {
                LineSeen& s = seen[line];
                s.reads = reads;
                for (int i = 0; i < 5; ++i) {
                    s.coun1[i] = m->Coun1[i].text;
                    s.coun2[i] = m->Coun2[i].text;
                }
                s.p1s = m->P1S.text;
                s.p2s = m->P2S.text;
                s.aha = Count(Effects(), "aha:0");
            }
            if (Count(Effects(), "ohy:0") == 1) {
                ++pumpsInWait;
                if (pumpsInWait == 1) {
                    panel = *m->Main[2].Dc();
                    Pane plain = m->Main[2];
                    plain.Repaint();
                    panelPlain = *plain.Dc();
                    fileAtOhy = std::filesystem::exists(M::RecordPath());
                }
                keys::SetHeld(VK_SPACE, true);
            }
        });
        m->EndOfMatch();
        headless::OnPump(nullptr);
    }

    int32_t reads = 0;
    int pumps = 0, pumpsInWait = 0;
    double widthAtFirstPump = 0;
    LineSeen seen[5];
    Surface panel;       // the result panel as the wait for Space began
    Surface panelPlain;  // the same repainted: picture and labels only
    bool fileAtOhy = false;
};

}  // namespace

struct PaceCase {
    const char* name;
    int32_t carried;  // TallyClk(0) left by the previous tally; -1: the first tally of a run
    int32_t first;    // the wall clock's second as the tally begins
    bool late;        // line 0 one second later than usual
};

class TallyPaceTest : public EndTest, public ::testing::WithParamInterface<PaceCase> {};

// The n-th reading (from 0) first sees second k at n = 100 k; the next turn
// counts it and tallies. Line L thus comes after 100 (L + 1) + 2 readings,
// or a second later when the first reading is no change.
TEST_P(TallyPaceTest, OneLineASecond) {
    const PaceCase& c = GetParam();
    if (c.carried >= 0) m->TallyClk[0] = c.carried;
    Ended({1, 1, 1, 1}, {1, 1, 1, 1}, 0);
    Run(c.first);
    const int32_t delay = c.late ? 1 : 0;
    for (int line = 0; line < 5; ++line)
        EXPECT_EQ(seen[line].reads, 100 * (line + 1 + delay) + 2) << "line " << line;
    // The loop ends in the turn of line 4, after its reading.
    EXPECT_EQ(reads, 100 * (5 + delay) + 2);
    EXPECT_EQ(m->TallyClk[0], (c.first + 5 + delay) % 60);
    EXPECT_EQ(m->TallyClk[2], 0);
}

INSTANTIATE_TEST_SUITE_P(
    Carried, TallyPaceTest,
    ::testing::Values(PaceCase{"Differs", 7, 20, false},
                      PaceCase{"SameSecondAsLastTallyEnded", 20, 20, true},
                      PaceCase{"FirstOfARunAtSecondZero", -1, 0, true},
                      PaceCase{"FirstOfARunElsewhere", -1, 33, false},
                      PaceCase{"AcrossTheMinute", 59, 58, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(EndTest, TallyShowsEachLineAndTheTotals) {
    // Player 1: 1500 + 600 + 200 - 1200 = 1100; player 2: -1500.
    Ended({3, 2, 1, 4}, {0, 0, 0, 5}, 0);
    Run();
    const char* const p1[5] = {"1500", "600", "200", "-1200", "1100"};
    const char* const p2[5] = {"0", "0", "0", "-1500", "-1500"};
    const char* const p1s[5] = {"0 2 1 4", "0 0 1 4", "0 0 0 4", "0 0 0 0", "0 0 0 0"};
    for (int line = 0; line < 5; ++line) {
        const LineSeen& s = seen[line];
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(s.coun1[i], i <= line ? p1[i] : "('o')") << "line " << line << " label " << i;
            EXPECT_EQ(s.coun2[i], i <= line ? p2[i] : "('o')") << "line " << line << " label " << i;
        }
        EXPECT_EQ(s.p1s, p1s[line]);
        EXPECT_EQ(s.p2s, line < 3 ? "0 0 0 5" : "0 0 0 0");
        // "aha" on lines 0 to 3, none on the total.
        EXPECT_EQ(s.aha, line < 4 ? line + 1 : 4) << "line " << line;
    }
    EXPECT_EQ(m->P1Line, 1100);
    EXPECT_EQ(m->P2Line, -1500);
    EXPECT_EQ(Count(Effects(), "aha:0"), 4);
}

struct BannerCase {
    const char* name;
    Counts p1, p2;
    int16_t oneP;
    enum Outcome { P1Wins, P2Wins, Draw, None } outcome;
};

class BannerTest : public EndTest, public ::testing::WithParamInterface<BannerCase> {};

// Where a banner's mask is black the panel turns white (the window colour);
// elsewhere the panel's picture is left as it was. The masks and the panel
// picture are the test's own patterns, so any artwork keeps to the rule and
// a swapped banner or a wrong raster operation shows.
TEST_P(BannerTest, ByOutcome) {
    const BannerCase& c = GetParam();
    Surface* jyajiDc = m->Pic.Jyaji.Dc();
    for (int32_t y = 0; y < 76; ++y)
        for (int32_t x = 0; x < 111; ++x) {
            bool black = y < 38 ? (x + y) % 3 == 0 : x % 4 == 0 || y == 60;  // winner's, loser's
            jyajiDc->at(x, y) = black ? kBlack : kWhite;
        }
    Surface* drawnDc = m->Pic.Drawn.Dc();
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 305; ++x) drawnDc->at(x, y) = (x / 7 + y / 5) % 2 ? kWhite : kBlack;
    Surface& picture = m->Main[2].picture;
    picture = Surface(409, 225);
    for (int32_t y = 0; y < 225; ++y)
        for (int32_t x = 0; x < 409; ++x) picture.at(x, y) = Rgb(uint8_t(x), uint8_t(y), uint8_t(x * y));

    Ended(c.p1, c.p2, c.oneP);
    Run();

    const int32_t W = c.oneP ? 206 : 409;
    EXPECT_EQ(widthAtFirstPump, W);
    Surface expected(W, 225, kBlack);
    for (int32_t y = 0; y < 225; ++y)
        for (int32_t x = 0; x < W && x < picture.w; ++x) expected.at(x, y) = picture.at(x, y);

    int32_t whitened = 0;
    auto banner = [&](int32_t x, int32_t y, int32_t w, int32_t h, const Surface& mask, int32_t mx, int32_t my) {
        for (int32_t j = 0; j < h; ++j)
            for (int32_t i = 0; i < w; ++i) {
                uint32_t k = mask.at(mx + i, my + j);
                ASSERT_TRUE(k == kBlack || k == kWhite) << "masks are black on white";
                if (k == kBlack && expected.at(x + i, y + j) != kWhite) ++whitened;
                if (k == kBlack) expected.at(x + i, y + j) = kWhite;
            }
    };
    const Surface& jyaji = *jyajiDc;
    const Surface& drawn = *drawnDc;
    switch (c.outcome) {
        case BannerCase::P1Wins:
            banner(255, 100, 111, 38, jyaji, 0, 38);  // player 2 lost
            banner(50, 100, 111, 38, jyaji, 0, 0);    // player 1 won
            break;
        case BannerCase::P2Wins:
            banner(255, 100, 111, 38, jyaji, 0, 0);
            banner(50, 100, 111, 38, jyaji, 0, 38);
            break;
        case BannerCase::Draw:
            banner(55, 99, 305, 40, drawn, 0, 0);
            break;
        case BannerCase::None:
            break;
    }
    if (c.outcome != BannerCase::None) {
        EXPECT_GT(whitened, 100) << "the banner must show";
    }

    ASSERT_EQ(panel.w, W);
    ASSERT_EQ(panel.h, 225);
    int32_t wrong = 0;
    for (size_t i = 0; i < panel.px.size(); ++i) wrong += panel.px[i] != expected.px[i];
    EXPECT_EQ(wrong, 0);

    // The reset narrows and repaints the panel: the banners are gone.
    EXPECT_EQ(m->Main[2].Width(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, BannerTest,
    ::testing::Values(
        BannerCase{"Player1Wins", {1, 0, 0, 0}, {}, 0, BannerCase::P1Wins},
        BannerCase{"Player2Wins", {0, 0, 1, 0}, {0, 1, 0, 0}, 0, BannerCase::P2Wins},
        // -300 beats -900.
        BannerCase{"LessNegativeWins", {0, 0, 0, 3}, {0, 0, 0, 1}, 0, BannerCase::P2Wins},
        BannerCase{"DrawAtZero", {}, {}, 0, BannerCase::Draw},
        BannerCase{"DrawAtEqualTotals", {3, 0, 0, 0}, {0, 5, 0, 0}, 0, BannerCase::Draw},
        BannerCase{"OnePlayerHasNone", {2, 0, 0, 0}, {}, 1, BannerCase::None}),
    [](const auto& p) { return std::string(p.param.name); });

// With the shipped artwork: the banners' letters (black in the masks) come
// out white on the panel and nothing else of it changes.
class ShippedBannerTest : public EndTest, public ::testing::WithParamInterface<bool> {};

// The letters cover the tally labels under them: the labels lie on the
// panel's surface, and the banners are drawn after the last of them changed.
TEST_P(ShippedBannerTest, LettersComeOutWhiteOverTheLabels) {
    const bool draw = GetParam();
    headless::SetLabelPainter(fixture::BlockPainter);
    // Shown, as the game is, so that message processing draws changed labels.
    ShowForm(m->form, [] {});
    Ended({draw ? 0 : 1, 0, 0, 0}, {}, 0);
    Run();
    const Surface& under = panelPlain;
    const Surface& picture = m->Main[2].picture;
    const Surface& mask = draw ? m->Pic.Drawn.picture : m->Pic.Jyaji.picture;
    int32_t letters = 0, overLabels = 0, wrong = 0;
    auto check = [&](int32_t x, int32_t y, int32_t w, int32_t h, int32_t my) {
        for (int32_t j = 0; j < h; ++j)
            for (int32_t i = 0; i < w; ++i) {
                bool black = mask.at(i, my + j) == kBlack;
                uint32_t want = black ? kWhite : under.at(x + i, y + j);
                letters += black && picture.at(x + i, y + j) != kWhite;
                overLabels += black && under.at(x + i, y + j) != picture.at(x + i, y + j);
                wrong += panel.at(x + i, y + j) != want;
            }
    };
    if (draw) {
        check(55, 99, 305, 40, 0);
    } else {
        check(50, 100, 111, 38, 0);    // player 1 won
        check(255, 100, 111, 38, 38);  // player 2 lost
    }
    EXPECT_GT(letters, 100);
    EXPECT_GT(overLabels, 0);
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Artwork, ShippedBannerTest, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "Draw" : "Player1Wins"; });

struct RecordCase {
    const char* name;
    int32_t before;
    Counts p1, p2;
    int16_t oneP;
    int32_t after;
};

class MatchRecordTest : public EndTest, public ::testing::WithParamInterface<RecordCase> {};

// The record only rises, and is saved after every match whether or not it rose.
TEST_P(MatchRecordTest, RaisedAndSaved) {
    const RecordCase& c = GetParam();
    m->HiScore = c.before;
    Ended(c.p1, c.p2, c.oneP);
    Run();
    EXPECT_EQ(m->HiScore, c.after);
    EXPECT_TRUE(fileAtOhy) << "saved before \"ohy\"";

    m->HiScore = 0;
    m->RecNum = {};
    m->HISCORE();
    EXPECT_EQ(m->HiScore, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Records, MatchRecordTest,
    ::testing::Values(RecordCase{"NeverFalls", 5000, {2, 0, 0, 0}, {0, 0, 0, 1}, 0, 5000},
                      RecordCase{"NegativeTotalsKeepZero", 0, {0, 0, 0, 2}, {0, 0, 0, 1}, 0, 0},
                      RecordCase{"Player1Beats", 100, {3, 0, 0, 0}, {}, 0, 1500},
                      RecordCase{"Player2BeatsBoth", 100, {3, 0, 0, 0}, {0, 10, 0, 0}, 0, 3000},
                      RecordCase{"OnePlayer", 0, {0, 0, 4, 0}, {}, 1, 800}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(EndTest, LastFrameMusicAndTheResetForTheTitle) {
    m->All.interval = 5;
    m->TallyClk[0] = 3;
    Ended({1, 0, 0, 0}, {}, 0);
    Run();

    EXPECT_EQ(m->AnimFrame, 4);
    EXPECT_EQ(Game::CurrentTune().name, " ");
    EXPECT_EQ(Game::CurrentTune().len, 0);
    EXPECT_TRUE(headless::PlayingTune().empty());

    const auto fx = Effects();
    ASSERT_GE(fx.size(), 2u);
    EXPECT_EQ(fx[fx.size() - 2], "ohy:0");
    EXPECT_EQ(fx.back(), "Ohy:-1");
    EXPECT_EQ(pumpsInWait, 1);

    EXPECT_TRUE(m->Main[3].visible);
    EXPECT_EQ(m->Main[2].Width(), 1);
    EXPECT_EQ(m->P1Out, 0);
    EXPECT_EQ(m->P2Out, 0);
    EXPECT_EQ(m->TallyClk[2], 0);
    EXPECT_EQ(m->All.interval, 1);
    for (int line = 0; line < 5; ++line) {
        EXPECT_EQ(m->Coun1[line].text, "('o')");
        EXPECT_EQ(m->Coun2[line].text, "('o')");
    }
    EXPECT_EQ(m->P1S.text, "0 0 0 0");
    EXPECT_EQ(m->Evn.text, "なし");
    // The totals stay in the lines; the running totals are reset.
    EXPECT_EQ(m->P1Line, 500);
    EXPECT_EQ(m->P1Total, 0);
}

// Space held all along: the tally still takes its five seconds, and the
// wait ends before any message is processed.
TEST_F(EndTest, SpaceAlreadyHeldEndsTheWaitAtOnce) {
    Ended({}, {}, 0);
    Run(20, true);
    EXPECT_EQ(pumpsInWait, 0);
    EXPECT_EQ(seen[4].reads, 502);
    EXPECT_EQ(Effects().back(), "Ohy:-1");
    EXPECT_TRUE(m->Main[3].visible);
}
