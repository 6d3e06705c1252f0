// The match loop's pace and its end, observed through the virtual clock:
// with an auto-step of 1 ms a turn takes one reading when no tune plays.
#include <vector>

#include "platform/keys.h"
#include "sound/game.h"
#include "tests/fixture.h"

namespace {

class LoopTest : public GameTest {
protected:
    // Runs Gamest until the match has ended: after `steps` message
    // processings both players are put out, and Space is held so that the
    // end of the match returns. Gives the clock at each processing in the loop.
    std::vector<uint32_t> RunMatch(uint32_t start, int steps) {
        Game::PlayMidi(" ", 0);  // no tune: MidiLoop reads no clock
        headless::SetClock(start);
        std::vector<uint32_t> pumps;
        bool over = false;
        headless::OnPump([&] {
            if (over) return;
            pumps.push_back(headless::Clock());
            if (int(pumps.size()) == steps) {
                m->P1Out = 1;
                m->P2Out = 1;
                over = true;
                keys::SetHeld(VK_SPACE, true);
            }
        });
        m->Gamest();
        return pumps;
    }
};

}  // namespace

// Entry reads T; turns read T+1 ... T+9, and 9 > 8 starts a step that reads
// T+10 as its time. Counting from the turn's reading would give 9 ms spacing,
// and a step at 8 ms would give 9 too.
TEST_F(LoopTest, StepsBeginMoreThan8msApartCountedFromTheStepsOwnReading) {
    m->OneP = 1;
    m->P2Out = 1;
    std::vector<uint32_t> pumps = RunMatch(1000, 5);
    ASSERT_EQ(pumps.size(), 5u);
    EXPECT_EQ(pumps[0], 1011u);
    for (size_t i = 1; i < pumps.size(); ++i) EXPECT_EQ(pumps[i] - pumps[i - 1], 10u);
}

TEST_F(LoopTest, PaceHoldsAcrossTheClocksWrap) {
    m->OneP = 1;
    m->P2Out = 1;
    std::vector<uint32_t> pumps = RunMatch(0xFFFFFFE0u, 8);
    ASSERT_EQ(pumps.size(), 8u);
    for (size_t i = 1; i < pumps.size(); ++i) EXPECT_EQ(uint32_t(pumps[i] - pumps[i - 1]), 10u);
}

// The step after the one that put both out still runs whole, then the match
// ends with no message processing: the music stops at that step's time.
TEST_F(LoopTest, BothOutEndsTheMatchAfterThatStep) {
    m->OneP = 0;
    std::vector<uint32_t> pumps = RunMatch(500, 3);
    ASSERT_EQ(pumps.size(), 3u);
    bool stopped = false;
    for (const auto& c : headless::SoundLog())
        if (c.kind == headless::SoundCall::Midi && c.text == "open  .mid alias MIDI" && c.at > 500) {
            // One step's spacing after the last processing: exactly one more step ran.
            EXPECT_EQ(c.at, pumps.back() + (pumps[2] - pumps[1]));
            stopped = true;
            break;
        }
    EXPECT_TRUE(stopped);
}

TEST_F(LoopTest, EventsOnlyInTwoPlayerMatchesLevelsOnlyInOnePlayerMatches) {
    m->OneP = 1;
    m->P2Out = 1;
    m->EvtClk[1] = 77;  // the event clock would read the wall clock into it
    RunMatch(0, 4);
    EXPECT_EQ(m->EvtClk[1], 77);

    m->OneP = 0;
    m->P2Out = 0;
    m->P1Gold = 60;  // enough for a level if levels ran
    keys::SetHeld(VK_SPACE, false);
    bool sawLevel = false;
    headless::SetClock(0);
    int steps = 0;
    headless::OnPump([&] {
        sawLevel = sawLevel || m->Level != 0;
        if (++steps == 4) {
            m->P1Out = 1;
            m->P2Out = 1;
            keys::SetHeld(VK_SPACE, true);
        }
    });
    m->Gamest();
    EXPECT_FALSE(sawLevel);
}
