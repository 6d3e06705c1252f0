// Label text as the real window draws it: placed by its alignment, cut at its
// box and its container, and with the fonts chosen the window's texts fit.
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/text.h"
#include "platform/toolkit.h"

namespace {

// Paints labels with sdl::PaintLabel onto a surface filled with this green and judges the result
// by its pixels. InkOf takes every pixel that is no longer green as drawn, and gives the bounds
// and the count that most of the tests compare. A text or back colour equal to the green would
// therefore go uncounted.
constexpr uint32_t kGreen = Rgb(0, 128, 0);

Label Make(const std::string& text, int32_t x, int32_t y, int32_t w, int32_t h, Align align, Font font) {
    Label l;
    l.x = x; l.y = y; l.w = w; l.h = h;
    l.text = text;
    l.align = align;
    l.font = font;
    l.color = Rgb(255, 255, 0);
    return l;
}

// Columns and rows that the text touched on a green ground.
struct Ink {
    // The bounds start out of range so that the first drawn pixel replaces them all. With nothing
    // drawn they keep these values and mean nothing, so check pixels first. The bounds are
    // inclusive: right is the last touched column.
    int32_t left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    int64_t pixels = 0;
};
Ink InkOf(const Surface& s) {
    Ink ink;
    for (int32_t y = 0; y < s.h; ++y)
        for (int32_t x = 0; x < s.w; ++x)
            if (s.at(x, y) != kGreen) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
                ++ink.pixels;
            }
    return ink;
}

class Labels : public ::testing::Test {
protected:
    // LabelFits inherits this, so the fonts are opened once for each of the two suites.
    static void SetUpTestSuite() { sdl::OpenFonts(); }
    Surface out{200, 40, kGreen};
};

TEST_F(Labels, AlignmentPlacesTheTextWithinItsBox) {
    const int32_t x = 20, w = 120;
    Ink ink[3];
    const Align aligns[3] = {Align::Left, Align::Center, Align::Right};
    for (int i = 0; i < 3; ++i) {
        // A fresh ground for each alignment, or the three inks would merge into one.
        Surface s(200, 40, kGreen);
        sdl::PaintLabel(s, Make("1234", x, 10, w, 17, aligns[i], Font::System), 0, 0, s.w, s.h);
        ink[i] = InkOf(s);
        ASSERT_GT(ink[i].pixels, 0);
        EXPECT_GE(ink[i].top, 10);
        EXPECT_LT(ink[i].bottom, 27);
    }
    const int32_t width = ink[0].right - ink[0].left;
    EXPECT_LE(ink[0].left - x, 2) << "left-aligned text starts at the box";
    // The box covers columns 20 to 139, hence the -1. The two pixels leave room for the blank edge
    // of a glyph.
    EXPECT_LE(x + w - 1 - ink[2].right, 2) << "right-aligned text ends at the box";
    EXPECT_NEAR(ink[1].left - x, x + w - 1 - ink[1].right, 2) << "centred text has even margins";
    // Alignment may only shift the text: a different ink width would mean that it was cut or drawn
    // differently.
    EXPECT_EQ(ink[1].right - ink[1].left, width);
    EXPECT_EQ(ink[2].right - ink[2].left, width);
}

TEST_F(Labels, TextTakesTheLabelColourOverTheGround) {
    sdl::PaintLabel(out, Make("8888", 0, 0, 100, 17, Align::Left, Font::System), 0, 0, out.w, out.h);
    int full = 0;
    for (uint32_t p : out.px) {
        uint8_t r = uint8_t(p >> 16), g = uint8_t(p >> 8), b = uint8_t(p);
        // Yellow over green: blue never appears, red only with green.
        EXPECT_EQ(b, 0);
        // Blending yellow over this green keeps red at or below green: halfway gives about 127 red
        // and 191 green, and they meet only at full yellow.
        EXPECT_LE(r, g);
        if (p == Rgb(255, 255, 0)) ++full;
    }
    EXPECT_GT(full, 0) << "no pixel got the full text colour";
}

TEST_F(Labels, TextAndBackAreCutAtTheBoxAndTheContainer) {
    // Text far wider than its box, centred, with a solid back; the container
    // ends at x 60 and y 20.
    Label l = Make("000000000000000000", 10, 5, 80, 17, Align::Center, Font::System);
    l.transparent = false;
    l.back = Rgb(0, 0, 255);
    sdl::PaintLabel(out, l, 0, 0, 60, 20);
    for (int32_t y = 0; y < out.h; ++y)
        for (int32_t x = 0; x < out.w; ++x) {
            // The box spans x 10 to 89 and y 5 to 21, so the container cuts it to x 10 to 59 and y
            // 5 to 19.
            bool inside = x >= 10 && x < 60 && y >= 5 && y < 20;
            if (!inside) EXPECT_EQ(out.at(x, y), kGreen) << x << "," << y;
            else EXPECT_NE(out.at(x, y), kGreen) << "the back leaves a gap at " << x << "," << y;
        }
}

TEST_F(Labels, OffsetPlacesAPaneLabelOnItsPane) {
    sdl::PaintLabel(out, Make("0", 0, 0, 20, 17, Align::Left, Font::System), 100, 10, out.w, out.h);
    Ink ink = InkOf(out);
    EXPECT_GE(ink.left, 100);
    EXPECT_GE(ink.top, 10);
}

TEST_F(Labels, EmptyTextDrawsOnlyTheBack) {
    Label l = Make("", 0, 0, 30, 17, Align::Center, Font::System);
    sdl::PaintLabel(out, l, 0, 0, out.w, out.h);
    // Nothing may be drawn here, as the second painting goes onto the same surface and its count
    // must be the back alone, 30 * 17 = 510.
    EXPECT_EQ(InkOf(out).pixels, 0);
    l.transparent = false;
    l.back = kBlack;
    sdl::PaintLabel(out, l, 0, 0, out.w, out.h);
    EXPECT_EQ(InkOf(out).pixels, 30 * 17);
}

// The window's texts at their widest, in their labels' boxes: with the
// chosen fonts nothing of them may be cut.
struct Fit {
    // Becomes the test's name, so it must be unique and hold only ASCII letters, digits and
    // underscores.
    const char* label;
    const char* text;
    Font font;
    int32_t w, h;
};
// GoogleTest finds this by its name and prints the text for a parameter instead of the struct's
// raw bytes.
void PrintTo(const Fit& f, std::ostream* os) { *os << f.text; }
class LabelFits : public Labels, public ::testing::WithParamInterface<Fit> {};

TEST_P(LabelFits, WholeTextShows) {
    const Fit& f = GetParam();
    Surface free(400, 60, kGreen), boxed(400, 60, kGreen);
    // The roomy box gives the uncut count, so a text added to the list must fit 200 x 40. Only
    // counts are compared, because centring in boxes of different widths puts the text in
    // different columns.
    sdl::PaintLabel(free, Make(f.text, 100, 10, 200, 40, Align::Center, f.font), 0, 0, free.w, free.h);
    sdl::PaintLabel(boxed, Make(f.text, 100, 10, f.w, f.h, Align::Center, f.font), 0, 0, boxed.w, boxed.h);
    EXPECT_EQ(InkOf(boxed).pixels, InkOf(free).pixels) << f.text << " is cut in " << f.w << " x " << f.h;
}

INSTANTIATE_TEST_SUITE_P(
    WindowTexts, LabelFits,
    ::testing::Values(Fit{"Heads", "金   肉   菜   糞", Font::Default, 85, 12},
                      Fit{"DesignEvent", "暗闇 ｱｲﾃﾑ+速度増", Font::System, 129, 17},
                      Fit{"FasterFall", "落下速度アップ", Font::System, 129, 17},
                      Fit{"TopLevel", "暗闇+ｱｲﾃﾑ+最高速", Font::System, 129, 17},
                      Fit{"Player1Stopped", "１Ｐ停止", Font::System, 129, 17},
                      Fit{"Counts", "999 999 999 999", Font::System, 137, 17},
                      Fit{"TallyReset", "('o')", Font::System, 49, 17},
                      Fit{"TallyLine", "-29700", Font::System, 49, 17},
                      Fit{"TallyTotal", "999999", Font::System, 89, 17},
                      Fit{"Seconds", "99", Font::System, 65, 17}),
    [](const ::testing::TestParamInfo<Fit>& p) { return std::string(p.param.label); });

}  // namespace
