// Whole title cycles on the headless backend: menu, match, tally, record
// and reset, from scripted keys, as the timer runs them.
#include <algorithm>
#include <filesystem>

#include "platform/keys.h"
#include "tests/fixture.h"

namespace {

class MatchTest : public GameTest {
protected:
    // Runs one cycle of the timer with a key script called at every message
    // processing; fails rather than spin forever.
    void Cycle(const std::function<void(int64_t)>& script) {
        Guard(script);
        m->AllTimer();
    }
    static int Count(const std::string& effect) { return fixture::Count(fixture::Sounds(), effect); }
};

}  // namespace

TEST_F(MatchTest, OnePlayerMatchNobodyMovingRunsToTheTitleAgain) {
    keys::SetHeld(VK_SPACE, true);  // chooses the first entry, later ends the wait
    Cycle([](int64_t) {});
    EXPECT_EQ(m->OneP, 1);
    EXPECT_EQ(Count("GESI_B:0"), 1);
    EXPECT_EQ(Count("Ohy:-1"), 1);
    EXPECT_EQ(m->AnimFrame, 4);
    EXPECT_TRUE(m->Main[3].visible);
    EXPECT_TRUE(m->P2S.visible);
    EXPECT_EQ(m->Main[2].Width(), 1);
    EXPECT_EQ(m->P1Out, 0);
    EXPECT_TRUE(std::filesystem::exists(M::RecordPath()));
    // No record before: the match's total line (kept by the reset) is it.
    EXPECT_EQ(m->HiScore, std::max(m->P1Line, 0));
    EXPECT_EQ(m->Coun1[4].text, "('o')");
    EXPECT_EQ(headless::PlayingTune(), "");  // the music was stopped
}

TEST_F(MatchTest, TwoPlayerMatchWithWalkingAndJumpingEndsWithBothOut) {
    m->Sen.top = 151;
    keys::SetHeld(VK_SPACE, true);
    bool left = false;
    Cycle([&](int64_t pump) {
        // Player 1 walks back and forth, player 2 jumps now and then.
        if (pump % 300 == 0) left = !left;
        keys::SetHeld(VK_LEFT, left);
        keys::SetHeld(VK_RIGHT, !left);
        keys::SetHeld(VK_S, pump % 500 < 20);
    });
    EXPECT_EQ(m->OneP, 0);
    EXPECT_EQ(Count("GESI_B:0"), 2);
    EXPECT_TRUE(m->Main[3].visible);
    EXPECT_EQ(m->HiScore, std::max({m->P1Line, m->P2Line, 0}));
}

// The record of one match heads the caption of the next title and of the next run.
TEST_F(MatchTest, RecordRaisedByAMatchIsKeptAcrossRuns) {
    keys::SetHeld(VK_SPACE, true);
    m->P1Gold = 0;
    Cycle([this](int64_t pump) {
        if (pump == 10) m->P1Gold = 3;  // as if three gold pieces were caught
    });
    ASSERT_GE(m->HiScore, 1500);
    int32_t record = m->HiScore;
    M next;
    next.Load();
    EXPECT_EQ(next.HiScore, record);
    EXPECT_EQ(next.form.caption, "ガロンパ大作戦  -------最高記録 " + std::to_string(record));
}
