// The toolkit's panes on the headless backend: labels lie on their pane's
// surface under what is drawn later, a changed label repaints its own area,
// a repaint brings back picture and labels, and borders never hide the
// inside of another pane.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/headless/control.h"
#include "platform/toolkit.h"
#include "tests/fixture.h"

namespace {

constexpr uint32_t kBack = Rgb(0, 0, 90);
constexpr uint32_t kPicture = Rgb(10, 20, 30);
constexpr uint32_t kDrawn = Rgb(255, 0, 0);

// A 30 x 20 pane at (5, 5) with a 10 x 20 picture and two labels; nothing
// else in the window.
class PaneLabels : public ::testing::Test {
protected:
    void SetUp() override {
        headless::Reset();
        headless::SetLabelPainter(fixture::BlockPainter);
        form.clientW = 40;
        form.clientH = 30;
        pane.x = 5;
        pane.y = 5;
        pane.picture = Surface(10, 20, kPicture);
        a.x = 2; a.y = 2; a.w = 8; a.h = 4; a.text = "0"; a.color = Rgb(0, 255, 0);
        b.x = 12; b.y = 2; b.w = 8; b.h = 4; b.text = "00"; b.color = Rgb(255, 255, 0);
        pane.labels = {&a, &b};
        pane.Create(30, 20, kBack);
        form.panes = {&pane};
        ShowForm(form, [] {});
    }
    void TearDown() override { headless::Reset(); }

    // What the pane shows at (x, y) of itself after message processing.
    uint32_t Shown(int32_t x, int32_t y) {
        DoEvents();
        return Compose(form).at(pane.x + x, pane.y + y);
    }
    void Draw(int32_t x, int32_t y, int32_t w, int32_t h) {
        Surface red(w, h, kDrawn);
        BitBlt(pane.Dc(), x, y, w, h, &red, 0, 0, SRCCOPY);
    }

    Form form;
    Pane pane;
    Label a, b;
};

TEST_F(PaneLabels, DrawingGoesOverTheLabels) {
    EXPECT_EQ(Shown(2, 2), kWhite);  // a's text
    EXPECT_EQ(Shown(3, 3), a.color);
    EXPECT_EQ(Shown(12, 3), b.color);
    Draw(0, 0, 30, 20);
    // Nothing changed in the labels: message processing leaves the drawing.
    for (int32_t x : {2, 3, 12, 25}) EXPECT_EQ(Shown(x, 3), kDrawn) << x;
}

TEST_F(PaneLabels, ChangedLabelRepaintsOnlyItsArea) {
    Shown(0, 0);
    Draw(0, 0, 30, 20);
    a.text = "500";
    b.color = Rgb(0, 255, 255);  // a changed look counts as well
    // Its area comes back from the picture (a lies on it) or the back colour
    // (b does), with the label drawn again; the drawing stays elsewhere.
    EXPECT_EQ(Shown(4, 2), kWhite);
    EXPECT_EQ(Shown(5, 2), a.color);
    EXPECT_EQ(Shown(3, 3), a.color);
    EXPECT_EQ(Shown(13, 2), kWhite);
    EXPECT_EQ(Shown(15, 3), Rgb(0, 255, 255));
    EXPECT_EQ(Shown(1, 1), kDrawn);
    EXPECT_EQ(Shown(25, 10), kDrawn);
    // Hidden, then moved: the area it left shows picture and back colour again.
    a.visible = false;
    EXPECT_EQ(Shown(3, 3), kPicture);
    b.x = 20;
    EXPECT_EQ(Shown(12, 3), kBack);
    EXPECT_EQ(Shown(21, 3), Rgb(0, 255, 255));
}

TEST_F(PaneLabels, AreaRepaintDrawsEveryLabelOnItInOrder) {
    b.x = 6;  // over a's right half, and drawn after it
    EXPECT_EQ(Shown(7, 3), b.color);
    // a's area comes back with b still over it.
    a.color = Rgb(0, 128, 255);
    EXPECT_EQ(Shown(3, 3), a.color);
    EXPECT_EQ(Shown(7, 3), b.color);
    // b gone: the part of a it covered shows again.
    b.visible = false;
    EXPECT_EQ(Shown(7, 3), a.color);
    EXPECT_EQ(Shown(11, 3), kBack);
}

TEST_F(PaneLabels, RepaintBringsBackPictureAndLabels) {
    Shown(0, 0);
    Draw(0, 0, 30, 20);
    RefreshForm(form);
    const Surface& s = headless::Screen();
    EXPECT_EQ(s.at(pane.x + 1, pane.y + 1), kPicture);
    EXPECT_EQ(s.at(pane.x + 25, pane.y + 10), kBack);
    EXPECT_EQ(s.at(pane.x + 3, pane.y + 3), a.color);
    EXPECT_EQ(s.at(pane.x + 12, pane.y + 3), b.color);
}

TEST(PaneBorders, NeverCoverAnotherPanesInside) {
    headless::Reset();
    // As the result panel, 1 pixel wide, lies over the playfield's left edge.
    Form form;
    form.clientW = 40;
    form.clientH = 30;
    form.back = Rgb(0, 128, 0);
    Pane top, under;
    top.x = under.x = 8;
    top.y = under.y = 8;
    top.Create(1, 10, Rgb(1, 1, 1));
    under.Create(20, 10, Rgb(2, 2, 2));
    form.panes = {&top, &under};
    const Surface s = Compose(form);
    EXPECT_EQ(s.at(8, 12), Rgb(1, 1, 1));
    EXPECT_EQ(s.at(9, 12), Rgb(2, 2, 2));  // where top's right border would lie
    EXPECT_EQ(s.at(7, 12), kPaneBorder);
    EXPECT_EQ(s.at(28, 12), kPaneBorder);
    EXPECT_EQ(s.at(9, 7), kPaneBorder);
    EXPECT_EQ(s.at(29, 12), form.back);
    // A pane on top still covers the border of one under it.
    Pane cover;
    cover.x = 0;
    cover.y = 0;
    cover.Create(40, 30, Rgb(3, 3, 3));
    form.panes = {&cover, &top, &under};
    EXPECT_EQ(Compose(form).at(7, 12), Rgb(3, 3, 3));
}

}  // namespace
