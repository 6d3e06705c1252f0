// The raster copy under the game's three operations, its clipping at both
// ends, the two-copy sprite draw, and bitmap files read back as written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/blit.h"

namespace {

// The destination starts filled with D; sources hold distinct values.
constexpr uint32_t D = 0xF0F0F0F0u;
// Each value repeats one byte four times, so a raster operation can be worked out on a single
// byte: NOT D is 0x0F, and S1 under SRCERASE gives 0x11 AND 0x0F = 0x01.
constexpr uint32_t S1 = 0x11111111u, S2 = 0x22222222u, S3 = 0x33333333u;
constexpr uint32_t S4 = 0x44444444u, S5 = 0x55555555u, S6 = 0x66666666u;
// S AND NOT D.
constexpr uint32_t E1 = 0x01010101u, E2 = 0x02020202u, E3 = 0x03030303u;
constexpr uint32_t E4 = 0x04040404u, E5 = 0x05050505u, E6 = 0x06060606u;
// S XOR D.
constexpr uint32_t X1 = 0xE1E1E1E1u, X2 = 0xD2D2D2D2u, X3 = 0xC3C3C3C3u;
constexpr uint32_t X4 = 0xB4B4B4B4u, X5 = 0xA5A5A5A5u, X6 = 0x96969696u;
// Sprite colours; W white, K black.
constexpr uint32_t W = kWhite, K = kBlack;
// P3 and P4 have a non-zero top byte, so the sprite cases also check that the copies carry all 32
// bits of a pixel.
constexpr uint32_t P1 = 0x00FF0000u, P2 = 0x0000FF00u, P3 = 0xFF0000FFu, P4 = 0x1E0A141Eu;

// Every expected list is laid out for this size; changing it means rewriting all of them.
constexpr int32_t kDstW = 6, kDstH = 4;

enum Source { Pic, Wide, Mask, Sprite };

// Replaces the whole pixel array, so px must hold exactly w * h values, row by row from the top.
Surface Make(int32_t w, int32_t h, const std::vector<uint32_t>& px) {
    Surface s(w, h);
    s.px = px;
    return s;
}

// The panes are built at the first call and shared by all cases, which is why they are const. A
// given name yields the same object each time, so a case can pass one pane to both of its copies.
const Surface& Pane(Source which) {
    static const Surface pic = Make(3, 2, {S1, S2, S3, S4, S5, S6});
    // 29 wide like a cloud seen from x -26: only its last 3 columns land.
    static const Surface wide = [] {
        // The filler is no value of Pic, so a column taken from the wrong place shows up as a
        // mismatch.
        Surface s(29, 2, 0x0000FF00u);
        for (int32_t c = 0; c < 3; ++c) {
            s.at(26 + c, 0) = pic.at(c, 0);
            s.at(26 + c, 1) = pic.at(c, 1);
        }
        return s;
    }();
    // Black shape on white, and its picture standing on white.
    static const Surface mask = Make(3, 2, {W, K, W, K, K, K});
    static const Surface sprite = Make(3, 2, {W, P1, W, P2, P3, P4});
    switch (which) {
    case Pic: return pic;
    case Wide: return wide;
    case Mask: return mask;
    case Sprite: return sprite;
    }
    return pic;
}

// One BitBlt call: the destination corner, the size, the source corner and the raster operation.
struct Copy {
    Source src;
    int32_t x, y, w, h, sx, sy;
    uint32_t rop;
};

struct BlitCase {
    const char* name;
    // Applied in order to the same destination, so a sprite needs its mask first. Under white,
    // 0xF0 becomes 0xFF AND 0x0F = 0x0F, and the white picture's XOR turns that back into 0xF0.
    // Under black it becomes 0, and the XOR leaves the picture's own colour.
    std::vector<Copy> copies;
    std::vector<uint32_t> expected;  // the 6 x 4 destination afterwards
};

// Clipping keeps source and destination in step: a copy at y -1 loses source row 0 and shows S4,
// S5, S6 in the top row. Where the source has no pixel, the destination keeps D.
const BlitCase kCases[] = {
    {"SrcCopy", {{Pic, 1, 1, 3, 2, 0, 0, SRCCOPY}},
     {D, D,  D,  D,  D, D,
      D, S1, S2, S3, D, D,
      D, S4, S5, S6, D, D,
      D, D,  D,  D,  D, D}},
    {"SrcCopyFromInsideThePane", {{Pic, 4, 0, 2, 1, 1, 1, SRCCOPY}},
     {D, D, D, D, S5, S6,
      D, D, D, D, D,  D,
      D, D, D, D, D,  D,
      D, D, D, D, D,  D}},
    {"SrcEraseIsSourceAndNotDestination", {{Pic, 1, 1, 3, 2, 0, 0, SRCERASE}},
     {D, D,  D,  D,  D, D,
      D, E1, E2, E3, D, D,
      D, E4, E5, E6, D, D,
      D, D,  D,  D,  D, D}},
    {"Rop660026IsExclusiveOr", {{Pic, 1, 1, 3, 2, 0, 0, ROP_XOR}},
     {D, D,  D,  D,  D, D,
      D, X1, X2, X3, D, D,
      D, X4, X5, X6, D, D,
      D, D,  D,  D,  D, D}},
    {"UnknownRopDrawsNothing", {{Pic, 1, 1, 3, 2, 0, 0, 0x00EE0086u}},
     {D, D, D, D, D, D,
      D, D, D, D, D, D,
      D, D, D, D, D, D,
      D, D, D, D, D, D}},
    {"DestinationAtMinus26", {{Wide, -26, 1, 29, 2, 0, 0, SRCCOPY}},
     {D,  D,  D,  D, D, D,
      S1, S2, S3, D, D, D,
      S4, S5, S6, D, D, D,
      D,  D,  D,  D, D, D}},
    {"DestinationBeyondRightAndBottom", {{Pic, 4, 3, 3, 2, 0, 0, SRCCOPY}},
     {D, D, D, D, D,  D,
      D, D, D, D, D,  D,
      D, D, D, D, D,  D,
      D, D, D, D, S1, S2}},
    {"DestinationAboveTheTop", {{Pic, 0, -1, 3, 2, 0, 0, SRCCOPY}},
     {S4, S5, S6, D, D, D,
      D,  D,  D,  D, D, D,
      D,  D,  D,  D, D, D,
      D,  D,  D,  D, D, D}},
    {"SourceBeyondItsPane", {{Pic, 0, 0, 3, 2, 1, 1, SRCCOPY}},
     {S5, S6, D, D, D, D,
      D,  D,  D, D, D, D,
      D,  D,  D, D, D, D,
      D,  D,  D, D, D, D}},
    {"SourceLeftOfItsPane", {{Pic, 0, 0, 3, 2, -1, 0, SRCCOPY}},
     {D, S1, S2, D, D, D,
      D, S4, S5, D, D, D,
      D, D,  D,  D, D, D,
      D, D,  D,  D, D, D}},
    {"SpriteDraw", {{Mask, 2, 1, 3, 2, 0, 0, SRCERASE}, {Sprite, 2, 1, 3, 2, 0, 0, ROP_XOR}},
     {D, D, D,  D,  D,  D,
      D, D, D,  P1, D,  D,
      D, D, P2, P3, P4, D,
      D, D, D,  D,  D,  D}},
    {"SpriteClippedAtTheLeftEdge", {{Mask, -1, 0, 3, 2, 0, 0, SRCERASE}, {Sprite, -1, 0, 3, 2, 0, 0, ROP_XOR}},
     {P1, D,  D, D, D, D,
      P3, P4, D, D, D, D,
      D,  D,  D, D, D, D,
      D,  D,  D, D, D, D}},
    // One pane for both copies (the shadows): pane AND destination.
    {"SamePaneTwiceDarkensUnderBlack", {{Mask, 0, 0, 3, 2, 0, 0, SRCERASE}, {Mask, 0, 0, 3, 2, 0, 0, ROP_XOR}},
     {D, K, D, D, D, D,
      K, K, K, D, D, D,
      D, D, D, D, D, D,
      D, D, D, D, D, D}},
};

class BlitTable : public ::testing::TestWithParam<BlitCase> {};

// Checks the whole destination, so a pixel written outside the intended area fails as well. The
// expected list is indexed unchecked and needs 24 values; (3, 2) is entry 2 * 6 + 3 = 15.
TEST_P(BlitTable, LeavesTheExpectedPixels) {
    Surface dst(kDstW, kDstH, D);
    for (const Copy& c : GetParam().copies)
        BitBlt(&dst, c.x, c.y, c.w, c.h, &Pane(c.src), c.sx, c.sy, c.rop);
    for (int32_t y = 0; y < kDstH; ++y)
        for (int32_t x = 0; x < kDstW; ++x)
            EXPECT_EQ(dst.at(x, y), GetParam().expected[size_t(y * kDstW + x)])
                << "at (" << x << ", " << y << ")";
}

// The case name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Blit, BlitTable, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

struct BmpCase {
    const char* name;
    int32_t w, h;
    bool manyColours;
    uint32_t bpp;  // as written in the file
};

class BmpRoundTrip : public ::testing::TestWithParam<BmpCase> {};

// Saves a surface, checks the colour depth in the file's header, then loads it and compares every
// pixel.
TEST_P(BmpRoundTrip, ReadsBackWhatWasWritten) {
    const BmpCase& p = GetParam();
    const uint32_t few[] = {Rgb(200, 100, 50), Rgb(1, 2, 3)};
    Surface s(p.w, p.h);
    // With many colours, 19 x 15 gives 285 different pixels, since 18 * 13 = 234 and 14 * 17 = 238
    // do not wrap a byte. Otherwise two colours alternate like a checkerboard, so a shifted row is
    // noticed.
    for (int32_t y = 0; y < p.h; ++y)
        for (int32_t x = 0; x < p.w; ++x)
            s.at(x, y) = p.manyColours ? Rgb(uint8_t(x * 13), uint8_t(y * 17), 77) : few[(x + y) % 2];
    // White and black in the top row only also make a picture read back upside down differ.
    s.at(0, 0) = kWhite;
    s.at(1, 0) = kBlack;

    // The process id and the case name keep parallel runs and the two cases from sharing a file.
    std::string path = (std::filesystem::temp_directory_path() /
                        ("garonpa-bmp-" + std::to_string(::getpid()) + "-" + p.name + ".bmp"))
                           .string();
    ASSERT_TRUE(SaveBmp(s, path));
    std::ifstream in(path, std::ios::binary);
    unsigned char head[30];
    ASSERT_TRUE(in.read(reinterpret_cast<char*>(head), sizeof head));
    // A BMP file keeps its bits per pixel as a little-endian 16-bit number at offset 28, so 30
    // bytes are enough to read.
    EXPECT_EQ(uint32_t(head[28] | head[29] << 8), p.bpp);

    std::optional<Surface> back = LoadBmp(path);
    // Removed before the load is checked, so a failed load leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(back);
    // A wrong size ends the test here, before pixels are read by position.
    ASSERT_EQ(back->w, p.w);
    ASSERT_EQ(back->h, p.h);
    // Written as literals to pin the full 32-bit values: a 24-bit file stores three bytes per
    // pixel, so white's top byte has to be restored on loading.
    EXPECT_EQ(back->at(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(back->at(1, 0), 0u);
    EXPECT_EQ(back->px, s.px);
}

// Odd widths exercise the row padding; over 256 colours forces 24 bits.
INSTANTIATE_TEST_SUITE_P(Bitmap, BmpRoundTrip,
                         ::testing::Values(BmpCase{"EightBit", 5, 3, false, 8},
                                           BmpCase{"TwentyFourBit", 19, 15, true, 24}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
