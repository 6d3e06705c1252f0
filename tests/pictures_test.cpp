// The committed pictures: their sizes, the masks' two colours, and the sprite
// rule the two-copy draw depends on (a picture is white wherever its mask is).
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "platform/bitmap.h"
#include "tests/app_path.h"

namespace {

// A picture that fails to load marks the test failed but does not stop it: the caller goes on with
// a default Surface. A comparison that happens to hold between two such surfaces therefore cannot
// hide the missing file.
Surface Load(const std::string& name) {
    std::optional<Surface> s = LoadBmp(std::string(SOURCE_DIR) + "/pictures/" + name + ".bmp");
    if (!s) ADD_FAILURE() << name << ".bmp does not load";
    return s.value_or(Surface());
}

bool BlackOrWhite(uint32_t c) { return c == kBlack || c == kWhite; }

struct PictureCase {
    const char* name;
    int32_t w, h;
    bool twoColours;  // a mask or a 1-bit picture: black and white only
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in its
// messages in place of the struct's raw bytes.
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

class PictureFile : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureFile, HasItsSizeAndColours) {
    const PictureCase& c = GetParam();
    Surface s = Load(c.name);
    EXPECT_EQ(s.w, c.w);
    EXPECT_EQ(s.h, c.h);
    if (!c.twoColours) return;
    // ASSERT leaves the test at the first stray colour, so a bad mask gives one message and not
    // one for each pixel.
    for (uint32_t p : s.px) {
        ASSERT_TRUE(BlackOrWhite(p)) << std::hex << p;
    }
}

// The names double as test name suffixes, so each must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(All, PictureFile, ::testing::Values(
    PictureCase{"M", 439, 267, false}, PictureCase{"Main_4", 441, 267, true},
    PictureCase{"Main_3", 441, 268, false}, PictureCase{"Main_2", 409, 225, false},
    PictureCase{"M_palette", 151, 52, false}, PictureCase{"M_icon", 32, 32, false},
    PictureCase{"C1_0", 151, 52, false}, PictureCase{"C1_1", 151, 52, false},
    PictureCase{"C1D", 151, 52, true}, PictureCase{"God", 63, 56, false},
    PictureCase{"Dev", 63, 56, false}, PictureCase{"Kage", 17, 7, true},
    PictureCase{"Mono", 76, 19, false}, PictureCase{"Mono2", 38, 19, false},
    PictureCase{"MonoD", 19, 19, true}, PictureCase{"Cloud_4", 71, 32, false},
    PictureCase{"Cloud_5", 71, 32, true}, PictureCase{"Hika", 16, 14, false},
    PictureCase{"Jyaji", 111, 76, true}, PictureCase{"Drawn", 305, 40, true},
    PictureCase{"M2", 409, 255, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Pictures, IconHasAtMostSixteenColours) {
    Surface s = Load("M_icon");
    // The set drops repeated colours, so its size is the number of distinct ones among the icon's
    // pixels.
    std::set<uint32_t> colours(s.px.begin(), s.px.end());
    EXPECT_LE(colours.size(), 16u);
}

TEST(Pictures, PaletteIsPlayerOnesSheet) {
    Surface palette = Load("M_palette"), sheet = Load("C1_0");
    // Only the pixel arrays are compared; the equal shape, 151 by 52, is held by the two pictures'
    // rows in PictureFile.
    EXPECT_EQ(palette.px, sheet.px);
}

// Black pixels in a checkerboard: never two side by side or one above another.
TEST(Pictures, ShadowIsACheckerboard) {
    Surface s = Load("Kage");
    int black = 0;
    for (int32_t y = 0; y < s.h; ++y)
        for (int32_t x = 0; x < s.w; ++x) {
            if (s.at(x, y) != kBlack) continue;
            ++black;
            // Looking right and down is enough: the pair to the left or above was checked when the
            // scan stood on that neighbour. The bounds tests keep the last column and row from
            // reading outside the picture.
            if (x + 1 < s.w) {
                EXPECT_NE(s.at(x + 1, y), kBlack) << x << "," << y;
            }
            if (y + 1 < s.h) {
                EXPECT_NE(s.at(x, y + 1), kBlack) << x << "," << y;
            }
        }
    // An all-white picture would pass the loop without a single comparison.
    EXPECT_GT(black, 0);
}

// A rectangle of a picture and the rectangle of its mask that the frame
// drawing reads together.
struct SpritePair {
    const char* label;
    const char* picture;
    int32_t px, py;
    const char* mask;
    // The mask has its own corner but shares w and h with the picture. Both may lie in one file:
    // God is 56 high, with the picture in rows 0 to 27 and its mask from row 28.
    int32_t mx, my, w, h;
};

void PrintTo(const SpritePair& c, std::ostream* os) { *os << c.label; }

class SpriteRule : public ::testing::TestWithParam<SpritePair> {};

TEST_P(SpriteRule, PictureIsWhiteOutsideItsMask) {
    const SpritePair& c = GetParam();
    Surface pic = Load(c.picture), mask = Load(c.mask);
    // These must stop the test, since the loop reads pixels without further bounds checks. Gold
    // just fits: 57 + 19 = 76, the full width of Mono.
    ASSERT_GE(pic.w, c.px + c.w);
    ASSERT_GE(pic.h, c.py + c.h);
    ASSERT_GE(mask.w, c.mx + c.w);
    ASSERT_GE(mask.h, c.my + c.h);
    int shape = 0;
    for (int32_t y = 0; y < c.h; ++y)
        for (int32_t x = 0; x < c.w; ++x) {
            uint32_t m = mask.at(c.mx + x, c.my + y);
            ASSERT_TRUE(BlackOrWhite(m)) << "mask at " << x << "," << y;
            // Black marks the figure, where the picture may have any colour; a white mask pixel
            // requires exact white in the picture.
            if (m == kBlack) { ++shape; continue; }
            ASSERT_EQ(pic.at(c.px + x, c.py + y), kWhite) << "picture at " << x << "," << y;
        }
    // A wholly white mask over a white picture would satisfy the rule while drawing no figure.
    EXPECT_GT(shape, 0) << "empty mask";
}

// Cells 0 to 4 of both rows of the figure sheets lie side by side in one block.
INSTANTIATE_TEST_SUITE_P(All, SpriteRule, ::testing::Values(
    SpritePair{"Player1", "C1_0", 0, 0, "C1D", 0, 0, 105, 52},
    SpritePair{"Player2", "C1_1", 0, 0, "C1D", 0, 0, 105, 52},
    SpritePair{"God", "God", 0, 0, "God", 0, 28, 63, 28},
    SpritePair{"Dev", "Dev", 0, 0, "Dev", 0, 28, 63, 28},
    SpritePair{"Dung", "Mono", 0, 0, "MonoD", 0, 0, 19, 19},
    SpritePair{"Meat", "Mono", 19, 0, "MonoD", 0, 0, 19, 19},
    SpritePair{"Vegetable", "Mono", 38, 0, "MonoD", 0, 0, 19, 19},
    SpritePair{"Gold", "Mono", 57, 0, "MonoD", 0, 0, 19, 19},
    SpritePair{"Ball1", "Mono2", 0, 0, "MonoD", 0, 0, 19, 19},
    SpritePair{"Ball2", "Mono2", 19, 0, "MonoD", 0, 0, 19, 19},
    SpritePair{"Cloud", "Cloud_4", 0, 0, "Cloud_5", 0, 0, 63, 32},
    SpritePair{"Light", "Hika", 0, 0, "Hika", 0, 7, 16, 7}),
    [](const auto& p) { return std::string(p.param.label); });

// A broken installation ends the start with one line and status 1, the
// status the game gives for no display.
TEST(PicturesDeathTest, AMissingOneEndsTheStartInOneLineWithStatusOne) {
    EXPECT_EXIT(
        {
            SetAppPath("/nonexistent/garonpa");
            LoadPicture("M");
        },
        ::testing::ExitedWithCode(1),
        "^garonpa: picture missing or unreadable: /nonexistent/garonpa/pictures/M\\.bmp "
        "\\(reinstall the game folder\\)\n$");
}

}  // namespace
