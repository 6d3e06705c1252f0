// The title menu on the headless backend: held keys, the cursor's places,
// the effects played to their end, and the three choices.
#include <fstream>
#include <functional>
#include <vector>

#include "platform/keys.h"
#include "tests/fixture.h"

namespace {

// What the menu played and sent.
std::vector<std::string> Sounds() { return fixture::Sounds(0, true); }

struct MenuCase {
    const char* name;
    double start;                   // the cursor's top before the loop
    std::vector<int32_t> held;      // keys held in the first turn
    int turnsHeld;                  // after these turns they are let go and Space is held
    double top;                     // the cursor's top at the end
    int16_t oneP;                   // -1: the program ended
    std::vector<std::string> sounds;
};

class MenuTest : public GameTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuTest, HeldKeysMoveAndChoose) {
    const MenuCase& c = GetParam();
    m->Sen.top = c.start;
    m->OneP = 7;
    headless::SoundLog().clear();
    for (int32_t vk : c.held) keys::SetHeld(vk, true);
    Guard([&](int64_t turns) {
        if (turns != c.turnsHeld) return;
        for (int32_t vk : c.held) keys::SetHeld(vk, false);
        keys::SetHeld(VK_SPACE, true);
    }, 1000);
    bool ended = false;
    try {
        m->MenuLoop();
    } catch (const ProgramEnded&) {
        ended = true;
    }
    EXPECT_EQ(m->Sen.top, c.top);
    if (c.oneP < 0) EXPECT_TRUE(ended);
    else EXPECT_EQ(m->OneP, c.oneP);
    EXPECT_EQ(Sounds(), c.sounds);
}

INSTANTIATE_TEST_SUITE_P(
    Menu, MenuTest,
    ::testing::Values(
        MenuCase{"SpaceOnOnePlayer", 122, {VK_SPACE}, 99, 122, 1, {"ohy:-1"}},
        MenuCase{"SpaceOnTwoPlayers", 151, {VK_SPACE}, 99, 151, 0, {"ohy:-1"}},
        MenuCase{"SpaceOnQuit", 180, {VK_SPACE}, 99, 180, -1, {"Gesi_b:-1", "close all", "close all"}},
        // The move comes first in a turn, so the same turn chooses the new entry.
        MenuCase{"DownAndSpaceTogether", 122, {VK_DOWN, VK_SPACE}, 99, 151, 0, {"aha:-1", "ohy:-1"}},
        MenuCase{"UpAndDownFromTheTop", 122, {VK_UP, VK_DOWN}, 1, 151, 0, {"aha:-1", "ohy:-1"}},
        MenuCase{"UpAndDownFromTheMiddle", 151, {VK_UP, VK_DOWN}, 1, 151, 0, {"aha:-1", "aha:-1", "ohy:-1"}},
        MenuCase{"UpOnTheTopDoesNothing", 122, {VK_UP}, 3, 122, 1, {"ohy:-1"}},
        MenuCase{"DownOnTheBottomDoesNothing", 180, {VK_DOWN}, 3, 180, -1, {"Gesi_b:-1", "close all", "close all"}},
        // Each effect played to its end paces the held key: one entry a turn.
        MenuCase{"HeldDownWalksToTheBottom", 122, {VK_DOWN}, 3, 180, -1,
                 {"aha:-1", "aha:-1", "Gesi_b:-1", "close all", "close all"}},
        MenuCase{"HeldUpWalksToTheTop", 180, {VK_UP}, 2, 122, 1, {"aha:-1", "aha:-1", "ohy:-1"}}),
    [](const ::testing::TestParamInfo<MenuCase>& p) { return std::string(p.param.name); });

}  // namespace

TEST_F(GameTest, OnePlayerHidesPlayerTwosLabelsAndIsOutFromTheStart) {
    keys::SetHeld(VK_SPACE, true);
    Guard({}, 1000);
    m->MenuLoop();
    EXPECT_EQ(m->P2Out, 1);
    EXPECT_FALSE(m->P2L.visible);
    EXPECT_FALSE(m->P2S.visible);
    EXPECT_FALSE(m->JIK.visible);
    EXPECT_TRUE(m->P1S.visible);
    EXPECT_EQ(m->Evn.text, "なし");
}

TEST_F(GameTest, TwoPlayersResetTheLevel) {
    m->Sen.top = 151;
    m->Level = 100;
    keys::SetHeld(VK_SPACE, true);
    Guard({}, 1000);
    m->MenuLoop();
    EXPECT_EQ(m->Level, 0);
    EXPECT_EQ(m->P2Out, 0);
}

// A synchronous effect holds the caller for its length: the menu turns no
// faster than "aha" lasts.
TEST_F(GameTest, HeldKeyIsPacedByTheEffect) {
    std::filesystem::remove(folder + "/aha.wav");
    std::ofstream(folder + "/AHA.WAV") << "RIFF";
    headless::SetSyncEffectMs(200);
    keys::SetHeld(VK_DOWN, true);
    std::vector<uint32_t> at;
    Guard([&](int64_t) {
        at.push_back(headless::Clock());
        if (at.size() == 2) keys::SetHeld(VK_SPACE, true);
    }, 1000);
    EXPECT_THROW(m->MenuLoop(), ProgramEnded);
    ASSERT_GE(at.size(), 2u);
    EXPECT_GE(at[1] - at[0], 200u);
}

TEST_F(GameTest, CloseBoxDuringTheMenuEndsTheProgram) {
    ShowForm(m->form, [this] { m->Unload(); });
    headless::SoundLog().clear();
    headless::RequestClose();
    Guard({}, 1000);
    EXPECT_THROW(m->MenuLoop(), ProgramEnded);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"close all"});
}

TEST_F(GameTest, LoadPutsTheCursorOnTheFirstEntryAndFillsTheEventNames) {
    EXPECT_EQ(m->Sen.top, 122);
    EXPECT_EQ(m->EvtName[0], "暗闇");
    EXPECT_EQ(m->EvtName[1], "１Ｐ停止");
    EXPECT_EQ(m->EvtName[5], "なし");
    EXPECT_EQ(m->EvtName[7], "落下速度アップ");
    EXPECT_EQ(m->EvtName[8], "");
    EXPECT_TRUE(m->Main[4].visible);
    EXPECT_TRUE(m->Main[3].visible);
}

TEST_F(GameTest, WaitReturnsAfterItsTimeProcessingMessages) {
    int32_t chn = 0;
    m->Wait(chn);
    EXPECT_EQ(headless::PumpCount(), 0);
    chn = 50;
    uint32_t start = headless::Clock();
    m->Wait(chn);
    EXPECT_GE(headless::Clock() - start, 50u);
    EXPECT_GT(headless::PumpCount(), 0);
}
