/*
 * Converts between BMP files and surfaces, holding the whole file in memory as bytes. Loading
 * checks the header, the palette and the extent of the pixel rows first, so the pixel loop can
 * index without further checks. Saving lists the colours first, because their number decides the
 * pixel format and with it every size and offset in the header. LoadPicture sits on top of LoadBmp
 * and turns its empty result into a fatal error.
 */
#include "platform/bitmap.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "platform/files.h"
#include "platform/toolkit.h"

namespace {

uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + size_t(i)];
    return v;
}

// The inverse of Le, low byte first: 54 in 4 bytes becomes 36 00 00 00 in hex.
void Put(std::vector<uint8_t>& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

uint32_t FromBgr(uint8_t b, uint8_t g, uint8_t r) { return Rgb(r, g, b); }

}  // namespace

std::optional<Surface> LoadBmp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 54 is the 14-byte file header plus the 40-byte info header, which keeps the fixed reads
    // below in range.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
    uint32_t offset = Le(b, 10, 4), header = Le(b, 14, 4);
    int32_t w = int32_t(Le(b, 18, 4)), h = int32_t(Le(b, 22, 4));
    uint32_t bpp = Le(b, 28, 2), compression = Le(b, 30, 4), used = Le(b, 46, 4);
    // A positive height means the bottom row is stored first, a negative one the top row.
    bool bottomUp = h > 0;
    if (!bottomUp) h = -h;
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096 || compression != 0) return std::nullopt;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return std::nullopt;
    std::vector<uint32_t> palette;
    if (bpp <= 8) {
        // A colour count of 0 stands for the full 2^bpp entries. The palette follows the info
        // header, whatever its length.
        uint32_t n = used ? used : (1u << bpp);
        size_t at = 14 + header;
        if (n > 256 || at + 4 * n > b.size()) return std::nullopt;
        for (uint32_t i = 0; i < n; ++i, at += 4) palette.push_back(FromBgr(b[at], b[at + 1], b[at + 2]));
    }
    // Rows are padded to 4 bytes: 19 pixels at 24 bits take 57 bytes, stored as 60.
    size_t stride = ((size_t(w) * bpp + 31) / 32) * 4;
    if (offset + stride * size_t(h) > b.size()) return std::nullopt;
    Surface s(w, h, kBlack);
    for (int32_t y = 0; y < h; ++y) {
        size_t row = offset + stride * size_t(bottomUp ? h - 1 - y : y);
        for (int32_t x = 0; x < w; ++x) {
            uint32_t c;
            if (bpp == 24 || bpp == 32) {
                size_t at = row + size_t(x) * (bpp / 8);
                c = FromBgr(b[at], b[at + 1], b[at + 2]);
            } else {
                size_t bit = size_t(x) * bpp;
                // Pixels fill a byte from its high bits. At 4 bits, x = 3 starts at bit 12: byte
                // 1, shift 0, the low half.
                uint32_t idx = (b[row + bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                c = idx < palette.size() ? palette[idx] : kBlack;
            }
            s.at(x, y) = c;
        }
    }
    return s;
}

bool SaveBmp(const Surface& s, const std::string& path) {
    std::map<uint32_t, uint8_t> index;
    std::vector<uint32_t> colours;
    for (uint32_t c : s.px) {
        // Drops the repeated blue byte, which the file does not store.
        c &= 0xFFFFFFu;
        if (index.count(c)) continue;
        // A 257th colour empties the list while index keeps 256 entries, so the test below fails
        // and 24 bits are chosen. A surface without pixels also ends up there.
        if (colours.size() == 256) { colours.clear(); break; }
        index[c] = uint8_t(colours.size());
        colours.push_back(c);
    }
    bool indexed = !colours.empty() && index.size() == colours.size();
    uint32_t bpp = indexed ? 8 : 24;
    size_t stride = ((size_t(s.w) * bpp + 31) / 32) * 4;
    uint32_t paletteBytes = indexed ? 4 * uint32_t(colours.size()) : 0;
    uint32_t offset = 54 + paletteBytes;
    std::vector<uint8_t> b = {'B', 'M'};
    Put(b, offset + uint32_t(stride * size_t(s.h)), 4);
    Put(b, 0, 4);
    Put(b, offset, 4);
    Put(b, 40, 4);
    Put(b, uint32_t(s.w), 4);
    Put(b, uint32_t(s.h), 4);
    Put(b, 1, 2);
    Put(b, bpp, 2);
    Put(b, 0, 4);
    Put(b, uint32_t(stride * size_t(s.h)), 4);
    Put(b, 2835, 4);
    Put(b, 2835, 4);
    Put(b, indexed ? uint32_t(colours.size()) : 0, 4);
    Put(b, 0, 4);
    for (uint32_t c : colours) Put(b, c, 4);  // stored as B, G, R, 0
    for (int32_t y = s.h - 1; y >= 0; --y) {
        size_t start = b.size();
        for (int32_t x = 0; x < s.w; ++x) {
            uint32_t c = s.at(x, y) & 0xFFFFFFu;
            if (indexed) b.push_back(index[c]);
            else { b.push_back(uint8_t(c)); b.push_back(uint8_t(c >> 8)); b.push_back(uint8_t(c >> 16)); }
        }
        while (b.size() - start < stride) b.push_back(0);
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    return bool(out);
}

Surface LoadPicture(const std::string& paneName) {
    std::string path = AppPath() + "/pictures/" + paneName + ".bmp";
    std::optional<Surface> s = LoadBmp(path);
    // The dereference below relies on Fatal not returning.
    if (!s) Fatal("garonpa: picture missing or unreadable: " + path + " (reinstall the game folder)");
    return *s;
}
