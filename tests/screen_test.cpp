// The window as the headless backend composes it, compared pixel for pixel
// with small reference pictures in tests/screens/: the title, a frame of a
// two-player match, and the result panel with its banners. There is no font
// here: labels show as the fixture's block painter draws them. After a deliberate
// change of the look, regenerate the pictures, look at them, and commit them:
//   GARONPA_UPDATE_SCREENS=1 build/garonpa_tests --gtest_filter='ScreenTest.*'
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/bitmap.h"
#include "platform/keys.h"
#include "tests/fixture.h"

namespace {

void ExpectScreen(const Surface& shot, const std::string& name) {
    const std::string path = SOURCE_DIR "/tests/screens/" + name + ".bmp";
    if (std::getenv("GARONPA_UPDATE_SCREENS")) {
        ASSERT_TRUE(SaveBmp(shot, path)) << path;
        return;
    }
    const std::optional<Surface> want = LoadBmp(path);
    ASSERT_TRUE(want) << path << " is missing; GARONPA_UPDATE_SCREENS=1 writes it";
    ASSERT_EQ(shot.w, want->w) << name;
    ASSERT_EQ(shot.h, want->h) << name;
    int64_t differ = 0;
    int32_t firstX = -1, firstY = -1;
    for (int32_t y = 0; y < shot.h; ++y)
        for (int32_t x = 0; x < shot.w; ++x)
            if ((shot.at(x, y) & 0xFFFFFFu) != (want->at(x, y) & 0xFFFFFFu) && differ++ == 0) {
                firstX = x;
                firstY = y;
            }
    EXPECT_EQ(differ, 0) << name << ": " << differ << " pixels differ from " << path << ", the first at ("
                         << firstX << ", " << firstY << ")";
}

}  // namespace

class ScreenTest : public GameTest {};

// One two-player title cycle with nobody moving. The hook runs before its
// processing, so each capture is the screen the processing before composed;
// only those three processings compose it (composing every one is slow).
TEST_F(ScreenTest, ScreensOfATitleCycleMatchTheirPictures) {
    headless::SetLabelPainter(fixture::BlockPainter);
    ShowForm(m->form, [this] { m->Unload(); });
    RefreshForm(m->form);  // the panes' labels drawn with the painter
    m->Sen.top = 151;
    Surface title, frame, panel;
    int64_t matchPumps = 0, waitPumps = 0;
    Guard([&](int64_t pump) {
        bool composeNow = pump == 1;
        if (pump == 2) {
            title = headless::Screen();
            keys::SetHeld(VK_SPACE, true);
        }
        // The match is under way while its tune plays.
        if (headless::PlayingTune().find("Music__1") != std::string::npos) {
            keys::SetHeld(VK_SPACE, false);
            ++matchPumps;
            composeNow = composeNow || matchPumps == 60;
            if (matchPumps == 61) frame = headless::Screen();
        }
        // The first processing of the wait for Space draws the banners' screen.
        if (fixture::Count(fixture::Sounds(), "ohy:0") == 1) {
            ++waitPumps;
            composeNow = composeNow || waitPumps == 1;
            if (waitPumps == 2) {
                panel = headless::Screen();
                keys::SetHeld(VK_SPACE, true);
            }
        }
        headless::SetComposeOnPump(composeNow);
    });
    m->AllTimer();

    ExpectScreen(title, "title");
    ExpectScreen(frame, "match_frame");
    ExpectScreen(panel, "result_panel");
    // The reset's repaint shows at once: the playfield, still under the
    // title's return, has lost the last frame and the banners.
    const Surface& reset = headless::Screen();
    int64_t drawn = 0;
    for (int32_t y = 10; y < 232; ++y)
        for (int32_t x = 10; x < 416; ++x) drawn += reset.at(x, y) != kBlack;
    EXPECT_EQ(drawn, 0) << "pixels of the playfield still drawn after the reset";
}
