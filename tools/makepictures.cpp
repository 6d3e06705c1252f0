// Draws every picture of the game into a folder: the window's frame, splash,
// title and result panel, and the picture sheet's sprites with their masks.
// Usage: makepictures <folder>. The output is the same on every run; the
// Japanese texts come from IPAGothic (found as the game finds it) via SDL2_ttf.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/bitmap.h"
#include "platform/blit.h"
#include "platform/sdl/text.h"

namespace {

using Colour = uint32_t;

[[noreturn]] void Die(const std::string& why) {
    std::fprintf(stderr, "makepictures: %s\n", why.c_str());
    std::exit(1);
}

int Red(Colour c) { return int((c >> 16) & 255); }
int Green(Colour c) { return int((c >> 8) & 255); }
int Blue(Colour c) { return int(c & 255); }

uint8_t Clamp(double v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

Colour Mix(Colour a, Colour b, double t) {
    return Rgb(Clamp(Red(a) + (Red(b) - Red(a)) * t), Clamp(Green(a) + (Green(b) - Green(a)) * t),
               Clamp(Blue(a) + (Blue(b) - Blue(a)) * t));
}

// A small fixed generator, so speckles come out the same on every run.
struct Lcg {
    uint32_t s;
    explicit Lcg(uint32_t seed) : s(seed) {}
    uint32_t Next() { s = s * 1664525u + 1013904223u; return s >> 8; }
    int Below(int n) { return int(Next() % uint32_t(n)); }
};

// ---- Plain drawing ----

void Put(Surface& s, int x, int y, Colour c) {
    if (x >= 0 && y >= 0 && x < s.w && y < s.h) s.at(x, y) = c;
}

void FillRect(Surface& s, int x, int y, int w, int h, Colour c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) Put(s, i, j, c);
}

void FrameRect(Surface& s, int x, int y, int w, int h, Colour c) {
    for (int i = x; i < x + w; ++i) { Put(s, i, y, c); Put(s, i, y + h - 1, c); }
    for (int j = y; j < y + h; ++j) { Put(s, x, j, c); Put(s, x + w - 1, j, c); }
}

void HLine(Surface& s, int x0, int x1, int y, Colour c) {
    for (int x = x0; x <= x1; ++x) Put(s, x, y, c);
}

void VLine(Surface& s, int x, int y0, int y1, Colour c) {
    for (int y = y0; y <= y1; ++y) Put(s, x, y, c);
}

// Copies src into dst at (x, y); pixels equal to skip are left out.
void Paste(Surface& dst, const Surface& src, int x, int y, std::optional<Colour> skip = std::nullopt) {
    for (int j = 0; j < src.h; ++j)
        for (int i = 0; i < src.w; ++i)
            if (!skip || src.at(i, j) != *skip) Put(dst, x + i, y + j, src.at(i, j));
}

// ---- Coverage masks: text and lettering ----

struct Ink {
    int w = 0, h = 0;
    std::vector<uint8_t> a;  // coverage 0..255
    Ink() = default;
    Ink(int width, int height) : w(width), h(height), a(size_t(width) * size_t(height), 0) {}
    uint8_t at(int x, int y) const { return (x < 0 || y < 0 || x >= w || y >= h) ? 0 : a[size_t(y) * w + x]; }
    uint8_t& at(int x, int y) { return a[size_t(y) * w + x]; }
};

// The tight box around the covered pixels.
Ink Trim(const Ink& in) {
    int x0 = in.w, y0 = in.h, x1 = -1, y1 = -1;
    for (int y = 0; y < in.h; ++y)
        for (int x = 0; x < in.w; ++x)
            if (in.at(x, y)) { x0 = std::min(x0, x); y0 = std::min(y0, y); x1 = std::max(x1, x); y1 = std::max(y1, y); }
    if (x1 < 0) return Ink(0, 0);
    Ink out(x1 - x0 + 1, y1 - y0 + 1);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) out.at(x, y) = in.at(x0 + x, y0 + y);
    return out;
}

// The same, cut at the sides only: the line box keeps its height.
Ink TrimSides(const Ink& in) {
    int x0 = in.w, x1 = -1;
    for (int y = 0; y < in.h; ++y)
        for (int x = 0; x < in.w; ++x)
            if (in.at(x, y)) { x0 = std::min(x0, x); x1 = std::max(x1, x); }
    if (x1 < 0) return Ink(0, in.h);
    Ink out(x1 - x0 + 1, in.h);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) out.at(x, y) = in.at(x0 + x, y);
    return out;
}

// Grows the covered part by a disc of radius r (hard edges).
Ink Dilate(const Ink& in, int r) {
    Ink out(in.w + 2 * r, in.h + 2 * r);
    for (int y = 0; y < in.h; ++y)
        for (int x = 0; x < in.w; ++x) {
            if (in.at(x, y) < 128) continue;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                    if (dx * dx + dy * dy <= r * r + r / 2) out.at(x + r + dx, y + r + dy) = 255;
        }
    return out;
}

// Box-filtered resample to w x h.
Ink Resample(const Ink& in, int w, int h) {
    Ink out(w, h);
    double sx = double(in.w) / w, sy = double(in.h) / h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double x0 = x * sx, x1 = (x + 1) * sx, y0 = y * sy, y1 = (y + 1) * sy;
            double sum = 0;
            for (int j = int(y0); j < int(std::ceil(y1)); ++j)
                for (int i = int(x0); i < int(std::ceil(x1)); ++i) {
                    double cx = std::min(x1, double(i + 1)) - std::max(x0, double(i));
                    double cy = std::min(y1, double(j + 1)) - std::max(y0, double(j));
                    sum += in.at(i, j) * cx * cy;
                }
            out.at(x, y) = Clamp(sum / (sx * sy));
        }
    return out;
}

Ink Threshold(const Ink& in, int level = 128) {
    Ink out = in;
    for (auto& v : out.a) v = v >= level ? 255 : 0;
    return out;
}

class Fonts {
public:
    Fonts() {
        if (TTF_Init() != 0) Die(std::string("TTF_Init: ") + TTF_GetError());
        path_ = sdl::FontFile("IPAGothic");
        if (path_.empty()) Die("IPAGothic not found (fonts-ipafont-gothic)");
    }
    ~Fonts() {
        for (auto& [key, f] : open_) TTF_CloseFont(f);
        TTF_Quit();
    }
    TTF_Font* Get(int px, bool bold) {
        auto key = std::make_pair(px, bold);
        auto it = open_.find(key);
        if (it != open_.end()) return it->second;
        TTF_Font* f = TTF_OpenFont(path_.c_str(), px);
        if (!f) Die("cannot open " + path_ + ": " + TTF_GetError());
        TTF_SetFontStyle(f, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
        return open_[key] = f;
    }

    // The text's coverage in a box one line high; solid gives two levels only.
    Ink Render(const std::string& utf8, int px, bool solid, bool bold = false) {
        TTF_Font* f = Get(px, bold);
        TTF_SetFontHinting(f, solid ? TTF_HINTING_MONO : TTF_HINTING_NORMAL);
        SDL_Color white{255, 255, 255, 255};
        SDL_Surface* s = solid ? TTF_RenderUTF8_Solid(f, utf8.c_str(), white)
                               : TTF_RenderUTF8_Blended(f, utf8.c_str(), white);
        if (!s) Die(std::string("render: ") + TTF_GetError());
        Ink out(s->w, s->h);
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
                if (solid) {
                    out.at(x, y) = row[x] ? 255 : 0;
                } else {
                    uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
                    uint8_t r, g, b, a;
                    SDL_GetRGBA(p, s->format, &r, &g, &b, &a);
                    out.at(x, y) = a;
                }
            }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
        return out;
    }

    // Heavy lettering for the title: drawn large, made bolder, set with even
    // gaps and brought down to exactly w x h. Each glyph keeps its place in
    // the line box, so kana of different heights stay on one line.
    Ink Lettering(const std::vector<std::string>& letters, int w, int h, int weight, double gap) {
        const int big = 160;
        std::vector<Ink> glyphs;
        int height = 0;
        for (const auto& l : letters) {
            glyphs.push_back(TrimSides(Dilate(Render(l, big, true, true), weight)));
            height = std::max(height, glyphs.back().h);
        }
        const int gapPx = int(gap * big);
        int total = 0;
        for (const Ink& g : glyphs) total += g.w + gapPx;
        Ink row(total - gapPx, height);
        int x = 0;
        for (const Ink& g : glyphs) {
            for (int j = 0; j < g.h; ++j)
                for (int i = 0; i < g.w; ++i) row.at(x + i, j) = std::max(row.at(x + i, j), g.at(i, j));
            x += g.w + gapPx;
        }
        return Resample(Trim(row), w, h);
    }

private:
    std::string path_;
    std::map<std::pair<int, bool>, TTF_Font*> open_;
};

Fonts* gFonts = nullptr;

// Blends ink onto s at (x, y) in colour c, its coverage cut to `levels`
// steps (2: hard edges), so pictures keep few colours.
void Stamp(Surface& s, const Ink& ink, int x, int y, Colour c, int levels = 2) {
    for (int j = 0; j < ink.h; ++j)
        for (int i = 0; i < ink.w; ++i) {
            int a = ink.at(i, j);
            if (!a) continue;
            int q = int(std::lround(a / 255.0 * (levels - 1)));
            if (!q) continue;
            int px = x + i, py = y + j;
            if (px < 0 || py < 0 || px >= s.w || py >= s.h) continue;
            s.at(px, py) = q == levels - 1 ? c : Mix(s.at(px, py), c, double(q) / (levels - 1));
        }
}

// Ink filled by rows from a colour function (gradients).
void StampRows(Surface& s, const Ink& ink, int x, int y, const std::function<Colour(int)>& rowColour) {
    for (int j = 0; j < ink.h; ++j)
        for (int i = 0; i < ink.w; ++i)
            if (ink.at(i, j) >= 128) Put(s, x + i, y + j, rowColour(j));
}

Ink Text(const std::string& t, int px, bool solid = true, bool bold = false) {
    return Trim(gFonts->Render(t, px, solid, bold));
}

enum class At { Left, Centre, Right };

// Draws a line of text with its ink's top at y; x is its left, centre or right.
int Write(Surface& s, const std::string& t, int x, int y, int px, Colour c, At at = At::Left,
          int levels = 2, bool bold = false) {
    Ink ink = Text(t, px, levels == 2, bold);
    int left = at == At::Left ? x : at == At::Centre ? x - ink.w / 2 : x - ink.w + 1;
    Stamp(s, ink, left, y, c, levels);
    return ink.w;
}

// ---- Sprites drawn in roles, coloured afterwards ----

// One outline, many palettes: both players' figures share their masks
// because they are the same role drawing in different colours.
enum Role : uint8_t {
    kEmpty, kLine, kSkin, kSkinDark, kHair, kCap, kCapLight, kCapDark, kShirt, kShirtDark, kShirtLight,
    kPants, kPantsDark, kShoe, kEye, kEyeWhite, kMouth, kGlyph, kRoles
};

using Palette = std::array<Colour, kRoles>;

struct Doll {
    int w, h;
    std::vector<uint8_t> r;
    Doll(int width, int height) : w(width), h(height), r(size_t(width) * size_t(height), kEmpty) {}
    uint8_t at(int x, int y) const { return (x < 0 || y < 0 || x >= w || y >= h) ? uint8_t(kEmpty) : r[size_t(y) * w + x]; }
    void Set(int x, int y, uint8_t role) { if (x >= 0 && y >= 0 && x < w && y < h) r[size_t(y) * w + x] = role; }

    void Disc(double cx, double cy, double rad, uint8_t role) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= rad * rad) Set(x, y, role);
    }
    void Ellipse(double cx, double cy, double rx, double ry, uint8_t role) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((x - cx) * (x - cx) / (rx * rx) + (y - cy) * (y - cy) / (ry * ry) <= 1.0) Set(x, y, role);
    }
    // Every pixel within rad of the segment.
    void Seg(double x0, double y0, double x1, double y1, double rad, uint8_t role) {
        double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double t = len2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0, 1.0) : 0.0;
                double ex = x0 + t * dx - x, ey = y0 + t * dy - y;
                if (ex * ex + ey * ey <= rad * rad) Set(x, y, role);
            }
    }
    void Box(int x, int y, int bw, int bh, uint8_t role) {
        for (int j = y; j < y + bh; ++j)
            for (int i = x; i < x + bw; ++i) Set(i, j, role);
    }
    // Only where something is already drawn.
    void Recolour(const std::function<bool(int, int, uint8_t)>& where, uint8_t role) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (at(x, y) != kEmpty && where(x, y, at(x, y))) Set(x, y, role);
    }
    // A one-pixel line around the shape, outside it.
    void Outline(uint8_t role = kLine) {
        std::vector<uint8_t> next = r;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (at(x, y) == kEmpty &&
                    (at(x - 1, y) > kLine || at(x + 1, y) > kLine || at(x, y - 1) > kLine || at(x, y + 1) > kLine))
                    next[size_t(y) * w + x] = role;
        r = next;
    }
    Doll Mirrored() const {
        Doll m(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) m.Set(w - 1 - x, y, at(x, y));
        return m;
    }
    Surface Paint(const Palette& p, Colour back = kWhite) const {
        Surface s(w, h, back);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (at(x, y) != kEmpty) s.at(x, y) = p[at(x, y)];
        return s;
    }
    Surface Mask() const {
        Surface s(w, h, kWhite);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (at(x, y) != kEmpty) s.at(x, y) = kBlack;
        return s;
    }
};

// Stamps a glyph's ink into a doll as one role.
void StampRole(Doll& d, const Ink& ink, int x, int y, uint8_t role) {
    for (int j = 0; j < ink.h; ++j)
        for (int i = 0; i < ink.w; ++i)
            if (ink.at(i, j) >= 128 && d.at(x + i, y + j) != kEmpty) d.Set(x + i, y + j, role);
}

// ---- The players' figures ----

enum class Face { Plain, Happy, Sad, Dizzy };

// The head, cap and face of a figure facing right; (hx, top) is the centre
// column and the first row of the head.
void Head(Doll& d, double hx, int top, Face face) {
    int cx = int(hx);
    d.Disc(hx, top + 4.5, 5.2, kSkin);
    // The cap covers the upper half of the head; its brim points ahead.
    d.Recolour([&](int, int y, uint8_t) { return y <= top + 4; }, kCap);
    d.Box(cx + 1, top + 4, 6, 1, kCapDark);
    d.Set(cx - 2, top + 1, kCapLight);
    d.Set(cx - 1, top + 1, kCapLight);
    d.Set(cx - 3, top + 2, kCapLight);
    d.Set(cx, top, kCapLight);
    // Hair at the back of the head, and an ear.
    d.Set(cx - 5, top + 5, kHair);
    d.Set(cx - 4, top + 5, kHair);
    d.Set(cx - 4, top + 6, kHair);
    d.Set(cx - 5, top + 6, kHair);
    d.Set(cx - 1, top + 7, kSkinDark);
    switch (face) {
        case Face::Plain:
            d.Set(cx + 2, top + 6, kEyeWhite);
            d.Set(cx + 3, top + 6, kEye);
            d.Set(cx + 3, top + 7, kEye);
            d.Set(cx + 2, top + 7, kEye);
            d.Set(cx + 2, top + 9, kMouth);
            break;
        case Face::Happy:
            d.Set(cx + 2, top + 7, kEye);
            d.Set(cx + 3, top + 6, kEye);
            d.Set(cx + 4, top + 7, kEye);
            d.Set(cx + 1, top + 9, kMouth);
            d.Set(cx + 2, top + 9, kMouth);
            break;
        case Face::Sad:
            d.Set(cx + 2, top + 7, kEye);
            d.Set(cx + 3, top + 7, kEye);
            d.Set(cx + 3, top + 9, kMouth);
            break;
        case Face::Dizzy:
            d.Set(cx + 2, top + 6, kEye);
            d.Set(cx + 4, top + 6, kEye);
            d.Set(cx + 3, top + 7, kEye);
            d.Set(cx + 2, top + 8, kEye);
            d.Set(cx + 4, top + 8, kEye);
            break;
    }
}

void Arm(Doll& d, double sx, double sy, double hx, double hy, bool front) {
    // Bare arms in skin, so they read against the shirt; a short sleeve.
    d.Seg(sx, sy, hx, hy, 0.85, uint8_t(front ? kSkin : kSkinDark));
    d.Disc(hx, hy, 1.1, uint8_t(front ? kSkin : kSkinDark));
    d.Seg(sx, sy, sx + (hx - sx) * 0.3, sy + (hy - sy) * 0.3, 1.0, uint8_t(front ? kShirtLight : kShirtDark));
}

void Leg(Doll& d, double hipX, double hipY, double footX, double footY, bool front) {
    d.Seg(hipX, hipY, footX, footY, 1.1, uint8_t(front ? kPants : kPantsDark));
    // A shoe pointing ahead.
    d.Box(int(std::lround(footX)) - 1, int(std::lround(footY)) + 1, 4, 2, kShoe);
}

void Torso(Doll& d, int top) {
    d.Box(7, top, 7, 5, kShirt);
    d.Box(7, top, 1, 5, kShirtDark);
    d.Box(7, top + 5, 7, 2, kPants);
}

// Pose n of the sheet, facing right, in a cell 21 (pose 6: 25) wide and 26 high.
Doll Figure(int pose) {
    Doll d(pose == 6 ? 25 : 21, 26);
    // Walking: strides and swings of the three frames of play.
    struct Walk { double backFoot, frontFoot, backHand, frontHand; };
    static const Walk walk[3] = {{6, 14, 11.5, 10}, {9, 11, 9.5, 12}, {13, 7, 7.5, 14.5}};
    switch (pose) {
        case 0: case 1: case 2: {
            const Walk& w = walk[pose];
            Arm(d, 8.5, 13, w.backHand, 17, false);
            Leg(d, 9, 18, w.backFoot, 21.5, false);
            Torso(d, 12);
            Leg(d, 11, 18, w.frontFoot, 21.5, true);
            Head(d, 10, 2, Face::Plain);
            Arm(d, 11.5, 13, w.frontHand, 17, true);
            break;
        }
        case 3:  // jumping: knees up, arms high
            Arm(d, 8, 13, 3, 16, false);
            d.Seg(9, 18, 6, 20, 1.1, kPantsDark);
            d.Seg(6, 20, 8, 22, 1.1, kPantsDark);
            d.Box(7, 22, 4, 2, kShoe);
            Torso(d, 12);
            d.Seg(11, 18, 14, 19, 1.1, kPants);
            d.Seg(14, 19, 13, 21.5, 1.1, kPants);
            d.Box(12, 22, 4, 2, kShoe);
            Head(d, 10, 2, Face::Happy);
            Arm(d, 12.5, 13, 17.5, 15.5, true);
            break;
        case 4:  // cheering, both arms up
            Arm(d, 8, 13, 2.5, 9.5, false);
            Leg(d, 9, 18, 7, 21.5, false);
            Torso(d, 12);
            Leg(d, 11, 18, 13, 21.5, true);
            // Raised behind the head, so only the hand shows beside it.
            Arm(d, 12.5, 13, 18, 9.5, true);
            Head(d, 10, 2, Face::Happy);
            break;
        case 5:  // downcast
            Arm(d, 8.5, 13, 7.5, 17.5, false);
            Leg(d, 9, 18, 9, 21.5, false);
            Torso(d, 12);
            Leg(d, 11, 18, 11, 21.5, true);
            Head(d, 10.5, 3, Face::Sad);
            Arm(d, 12, 13.5, 12.5, 17.5, true);
            break;
        case 6: {  // knocked flat, head ahead
            d.Box(3, 19, 5, 3, kPantsDark);
            d.Box(1, 18, 2, 4, kShoe);
            d.Box(8, 18, 7, 5, kShirt);
            d.Box(8, 22, 7, 1, kShirtDark);
            d.Seg(11, 17, 14, 14, 0.8, kShirtLight);
            d.Disc(14, 14, 1.1, kSkin);
            Doll head(21, 26);
            Head(head, 10, 2, Face::Dizzy);
            // The head lies on its back: turned a quarter, face up.
            for (int y = 0; y < 26; ++y)
                for (int x = 0; x < 21; ++x)
                    if (head.at(x, y) != kEmpty) {
                        int nx = 13 + (13 - y), ny = 10 + (x - 5);
                        if (nx >= 0 && nx < 25 && ny >= 0 && ny < 26) d.Set(nx, ny, head.at(x, y));
                    }
            break;
        }
    }
    d.Outline();
    return d;
}

Palette PlayerPalette(int player) {
    Palette p{};
    p[kSkin] = Rgb(255, 214, 170);
    p[kSkinDark] = Rgb(222, 158, 112);
    p[kEye] = Rgb(24, 16, 16);
    p[kEyeWhite] = kWhite;
    p[kMouth] = Rgb(200, 48, 48);
    if (player == 0) {
        p[kLine] = Rgb(72, 32, 0);
        p[kHair] = Rgb(110, 56, 16);
        p[kCap] = Rgb(255, 136, 0);
        p[kCapLight] = Rgb(255, 206, 110);
        p[kCapDark] = Rgb(184, 80, 0);
        p[kShirt] = Rgb(255, 136, 0);
        p[kShirtLight] = Rgb(255, 176, 60);
        p[kShirtDark] = Rgb(200, 92, 0);
        p[kPants] = Rgb(128, 64, 24);
        p[kPantsDark] = Rgb(96, 46, 16);
        p[kShoe] = Rgb(56, 40, 32);
    } else {
        p[kLine] = Rgb(0, 20, 72);
        p[kHair] = Rgb(56, 36, 24);
        p[kCap] = Rgb(40, 112, 255);
        p[kCapLight] = Rgb(150, 196, 255);
        p[kCapDark] = Rgb(20, 60, 176);
        p[kShirt] = Rgb(40, 112, 255);
        p[kShirtLight] = Rgb(100, 160, 255);
        p[kShirtDark] = Rgb(24, 72, 190);
        p[kPants] = Rgb(28, 44, 112);
        p[kPantsDark] = Rgb(18, 30, 84);
        p[kShoe] = Rgb(40, 40, 56);
    }
    return p;
}

const int kCellX[7] = {0, 21, 42, 63, 84, 105, 126};

// Figure sheet of a player (or the mask sheet when player is -1).
Surface FigureSheet(int player) {
    Surface s(151, 52, kWhite);
    for (int n = 0; n < 7; ++n) {
        Doll d = Figure(n);
        for (int row = 0; row < 2; ++row) {
            const Doll& cell = row == 0 ? d : d.Mirrored();
            Surface img;
            if (player < 0) {
                img = cell.Mask();
            } else {
                // Player 2's seventh cell stands on black; no draw reads it.
                Colour back = (player == 1 && n == 6) ? kBlack : kWhite;
                img = cell.Paint(PlayerPalette(player), back);
            }
            Paste(s, img, kCellX[n], 26 * row);
        }
    }
    return s;
}

// ---- Round tokens: items and balls ----

bool InToken(int x, int y) { return (x - 9) * (x - 9) + (y - 9) * (y - 9) <= 90; }

Surface TokenMask() {
    Surface s(19, 19, kWhite);
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 19; ++x)
            if (InToken(x, y)) s.at(x, y) = kBlack;
    return s;
}

// A shaded disc with a rim, bearing a glyph.
Surface Token(Colour base, Colour glyphColour, const std::string& glyph, int px) {
    Surface s(19, 19, kWhite);
    Colour light = Mix(base, kWhite, 0.45), dark = Mix(base, kBlack, 0.45), rim = Mix(base, kBlack, 0.65);
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 19; ++x) {
            if (!InToken(x, y)) continue;
            int d2 = (x - 9) * (x - 9) + (y - 9) * (y - 9);
            Colour c = base;
            // A flat face for the glyph, a bevelled edge lit from the upper left.
            double l = ((x - 9) * -0.6 + (y - 9) * -0.8) / 9.0;
            if (d2 > 72) c = rim;
            else if (d2 > 50 && l > 0.25) c = light;
            else if (d2 > 50 && l < -0.25) c = dark;
            s.at(x, y) = c;
        }
    s.at(5, 3) = kWhite;
    s.at(4, 4) = kWhite;
    s.at(3, 5) = kWhite;
    Ink ink = Text(glyph, px);
    int gx = 9 - (ink.w - 1) / 2, gy = 9 - (ink.h - 1) / 2;
    Stamp(s, ink, gx, gy, glyphColour);
    return s;
}

struct ItemLook { Colour base, glyph; const char* ch; };
const ItemLook kItems[4] = {
    {Rgb(150, 88, 34), Rgb(255, 236, 200), "糞"},
    {Rgb(232, 72, 96), kWhite, "肉"},
    {Rgb(52, 168, 52), kWhite, "菜"},
    {Rgb(248, 200, 16), Rgb(120, 56, 0), "金"},
};

Surface ItemToken(int kind) { return Token(kItems[kind].base, kItems[kind].glyph, kItems[kind].ch, 14); }

Surface BallToken(int ball) {
    return ball == 0 ? Token(Rgb(112, 120, 32), kWhite, "1", 14) : Token(Rgb(220, 32, 32), kWhite, "2", 14);
}

// ---- The picture sheet ----

Surface Items() {
    Surface s(76, 19, kWhite);
    for (int k = 0; k < 4; ++k) Paste(s, ItemToken(k), 19 * k, 0);
    return s;
}

Surface Balls() {
    Surface s(38, 19, kWhite);
    Paste(s, BallToken(0), 0, 0);
    Paste(s, BallToken(1), 19, 0);
    return s;
}

Surface Shadow() {
    Surface s(17, 7, kWhite);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 17; ++x) {
            double dx = (x - 8) / 8.6, dy = (y - 3) / 3.6;
            if (dx * dx + dy * dy <= 1.0 && (x + y) % 2 == 0) s.at(x, y) = kBlack;
        }
    return s;
}

// The top figures: a dark round head bearing a character, a small robe and
// a throwing arm; God faces right, Dev left and has horns.
Doll TopFigure(int frame, bool devil) {
    Doll d(21, 28);
    const double hx = 10, hy = devil ? 10.5 : 9.5;
    // Throwing arm: down, level, raised.
    static const double hand[3][2] = {{17.5, 25}, {19, 18.5}, {17.5, 11}};
    const double* h = hand[frame];
    d.Seg(6, 21, 3, 25.5, 1.0, kShirtDark);
    d.Disc(3, 25.5, 1.3, kEyeWhite);
    d.Ellipse(10, 25, 6.5, 5.5, kShirt);
    d.Recolour([](int x, int, uint8_t) { return x <= 6; }, kShirtDark);
    d.Box(8, 19, 5, 1, kShirtLight);
    if (devil) {
        d.Seg(4.5, 5, 2.5, 0, 1.2, kCap);
        d.Seg(15.5, 5, 17.5, 0, 1.2, kCap);
    }
    d.Disc(hx, hy, 8.5, kHair);
    // A sheen on the head.
    d.Set(4, int(hy) - 3, kCapLight);
    d.Set(5, int(hy) - 5, kCapLight);
    d.Set(4, int(hy) - 4, kCapLight);
    // A sleeve and a pale glove, so the throw reads against the dark head.
    d.Seg(14, 20, h[0], h[1], 1.6, kLine);
    d.Seg(14, 20, h[0], h[1], 0.9, kShirtLight);
    d.Disc(h[0], h[1], 1.9, kLine);
    d.Disc(h[0], h[1], 1.3, kEyeWhite);
    if (devil) d = d.Mirrored();
    // The character goes on after the turn, so it never reads mirrored.
    Ink glyph = Text(devil ? "鬼" : "福", 12);
    StampRole(d, glyph, 10 - (glyph.w - 1) / 2, int(hy) - (glyph.h - 1) / 2, kGlyph);
    d.Outline();
    return d;
}

Palette TopPalette(bool devil) {
    Palette p{};
    p[kSkin] = devil ? Rgb(150, 60, 90) : Rgb(120, 110, 150);
    p[kHair] = devil ? Rgb(56, 24, 40) : Rgb(36, 36, 64);
    p[kCapLight] = devil ? Rgb(110, 60, 84) : Rgb(88, 88, 130);
    p[kCap] = Rgb(235, 225, 200);
    p[kShirt] = devil ? Rgb(120, 32, 40) : Rgb(70, 70, 120);
    p[kShirtDark] = devil ? Rgb(84, 20, 28) : Rgb(50, 50, 90);
    p[kShirtLight] = devil ? Rgb(150, 48, 56) : Rgb(96, 96, 150);
    p[kLine] = Rgb(16, 8, 16);
    p[kEyeWhite] = Rgb(236, 232, 222);
    p[kGlyph] = devil ? Rgb(255, 40, 40) : Rgb(255, 232, 0);
    return p;
}

Surface TopSheet(bool devil) {
    Surface s(63, 56, kWhite);
    for (int f = 0; f < 3; ++f) {
        Doll d = TopFigure(f, devil);
        Paste(s, d.Paint(TopPalette(devil)), 21 * f, 0);
        Paste(s, d.Mask(), 21 * f, 28);
    }
    return s;
}

// The cloud: overlapping puffs, light on top and grey underneath.
struct Puff { double x, y, r; };
// Big puffs at both ends and a dip between, where the top figures sit: the
// left cloud shows its right part under God, the right cloud its left part
// under Dev.
const Puff kPuffs[] = {{8, 21, 7}, {15, 14, 8.5}, {27, 20, 7.5}, {37, 19, 7.5}, {49, 13, 9}, {56, 21, 6},
                       {31, 25, 6}, {18, 25, 6}, {46, 25, 6}, {67, 26, 3.2}};

bool InCloud(int x, int y) {
    for (const Puff& p : kPuffs)
        if ((x - p.x) * (x - p.x) + (y - p.y) * (y - p.y) <= p.r * p.r) return true;
    return false;
}

std::pair<Surface, Surface> Cloud() {
    Surface pic(71, 32, kWhite), mask(71, 32, kWhite);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 71; ++x) {
            if (!InCloud(x, y)) continue;
            mask.at(x, y) = kBlack;
            Colour c = Rgb(244, 246, 250);
            int below = 0;
            while (below < 6 && InCloud(x, y + below + 1)) ++below;
            int above = 0;
            while (above < 3 && InCloud(x, y - above - 1)) ++above;
            if (above < 2) c = kWhite;
            // The lower rim of each upper puff, where it lies over the next.
            for (const Puff& p : kPuffs) {
                double d = std::hypot(x - p.x, y - p.y);
                if (p.y < 22 && y > p.y + 2 && d >= p.r && d < p.r + 1.2 && below >= 2) c = Rgb(226, 230, 240);
            }
            if (below < 4) c = Rgb(226, 230, 240);
            if (below < 2) c = Rgb(206, 212, 228);
            if (!InCloud(x + 1, y) || !InCloud(x - 1, y) || !InCloud(x, y + 1) || !InCloud(x, y - 1))
                c = above < 2 ? Rgb(226, 230, 240) : Rgb(188, 196, 216);
            pic.at(x, y) = c;
        }
    return {pic, mask};
}

Surface Light() {
    Surface s(16, 14, kWhite);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 16; ++x) {
            double ox = (x - 7.5) / 7.9, oy = (y - 3) / 3.4;
            double ix = (x - 7.5) / 5.0, iy = (y - 3) / 1.5;
            if (ox * ox + oy * oy > 1.0 || ix * ix + iy * iy < 1.0) continue;
            Colour c = Rgb(255, 224, 0);
            if (y <= 1) c = Rgb(255, 250, 160);
            if (y >= 5) c = Rgb(232, 160, 0);
            s.at(x, y) = c;
            s.at(x, y + 7) = kBlack;
        }
    return s;
}

// Chunky capitals on a 5 x 7 grid, a cell a fat pixel with its outer
// corners rounded; only the letters the banners need.
const std::map<char, std::array<const char*, 7>> kBlockFont = {
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {'I', {"###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"}},
    {'N', {"#...#", "##..#", "##..#", "#.#.#", "#..##", "#..##", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
};

Ink BlockLetters(const std::string& text, int w, int h) {
    // Lay the letters out as one grid, two blank columns between letters.
    std::vector<std::string> grid(7);
    for (size_t i = 0; i < text.size(); ++i) {
        if (i) for (auto& row : grid) row += "..";
        if (text[i] == ' ') { for (auto& row : grid) row += "."; continue; }
        const auto& g = kBlockFont.at(text[i]);
        for (int r = 0; r < 7; ++r) grid[size_t(r)] += g[size_t(r)];
    }
    const int cols = int(grid[0].size());
    auto filled = [&](int c, int r) { return c >= 0 && r >= 0 && c < cols && r < 7 && grid[size_t(r)][size_t(c)] == '#'; };
    Ink out(w, h);
    const double cw = double(w) / cols, ch = double(h) / 7, rad = 0.5 * std::min(cw, ch);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double fx = (x + 0.5) / cw, fy = (y + 0.5) / ch;
            int c = int(fx), r = int(fy);
            if (!filled(c, r)) continue;
            double ix = (fx - c) * cw, iy = (fy - r) * ch;  // inside the cell, in pixels
            bool keep = true;
            for (int sx : {-1, 1})
                for (int sy : {-1, 1}) {
                    // An outer corner: nothing beside, above or across from it.
                    if (filled(c + sx, r) || filled(c, r + sy) || filled(c + sx, r + sy)) continue;
                    double dx = sx < 0 ? rad - ix : ix - (cw - rad), dy = sy < 0 ? rad - iy : iy - (ch - rad);
                    if (dx > 0 && dy > 0 && dx * dx + dy * dy > rad * rad) keep = false;
                }
            if (keep) out.at(x, y) = 255;
        }
    return out;
}

// The grid letters drawn smaller, then grown by `weight` all round.
Surface Banner(const std::string& text, int w, int h, int weight) {
    Surface s(w, h, kWhite);
    Stamp(s, Dilate(BlockLetters(text, w - 2 - 2 * weight, h - 2 - 2 * weight), weight), 1, 1, kBlack);
    return s;
}

Surface BannerMasks() {
    Surface s(111, 76, kWhite);
    Paste(s, Banner("WIN", 111, 38, 2), 0, 0);
    Paste(s, Banner("BOO", 111, 38, 2), 0, 38);
    return s;
}

Surface DrawBanner() { return Banner("DRAW GAME", 305, 40, 2); }

Surface Background() {
    Surface s(409, 255, kBlack);
    const Colour top = Rgb(40, 88, 216), bottom = Rgb(176, 240, 255);
    for (int band = 0; band < 15; ++band) {
        int y0 = band * 197 / 15, y1 = (band + 1) * 197 / 15;
        FillRect(s, 0, y0, 409, y1 - y0, Mix(top, bottom, band / 14.0));
    }
    Lcg rnd(197);
    for (int y = 197; y < 255; ++y) {
        double t = std::min(1.0, (y - 199) / 40.0);
        Colour c = y == 197 ? Rgb(168, 240, 112) : y <= 199 ? Rgb(112, 208, 72) : Mix(Rgb(80, 176, 56), Rgb(32, 104, 32), t);
        for (int x = 0; x < 409; ++x) {
            Colour p = c;
            if (y > 199) {
                int r = rnd.Below(100);
                if (r < 7) p = Mix(c, Rgb(16, 64, 16), 0.5);
                else if (r < 11) p = Mix(c, Rgb(200, 255, 150), 0.35);
            }
            s.at(x, y) = p;
        }
    }
    // Blades of grass in the brighter top rows.
    for (int i = 0; i < 90; ++i) {
        int x = rnd.Below(409), y = 199 + rnd.Below(6), len = 2 + rnd.Below(2);
        for (int k = 0; k < len; ++k) Put(s, x, y + k, k ? Rgb(88, 184, 60) : Rgb(168, 240, 112));
    }
    return s;
}

// ---- The window's own pictures ----

const Colour kNavy = Rgb(16, 28, 88);

Surface FramePicture() {
    Surface s(439, 267, kNavy);
    // The frame as if the picture ended at the client area's right edge.
    const int right = 422, bottom = 266;
    const Colour shades[7] = {Rgb(150, 190, 255), Rgb(96, 144, 240), Rgb(64, 112, 224), Rgb(48, 96, 208),
                              Rgb(40, 80, 192), Rgb(32, 64, 168), Rgb(20, 40, 120)};
    FillRect(s, 0, 0, 439, 267, Rgb(48, 96, 208));
    for (int i = 0; i < 7; ++i) {
        // Light falls from the upper left: bright outer edge there, dark inner.
        HLine(s, i, right - i, i, shades[i]);
        VLine(s, i, i, bottom - i, shades[i]);
    }
    for (int i = 0; i < 3; ++i) {
        HLine(s, i, right - i, bottom - i, shades[6 - i]);
        VLine(s, right - i, i, bottom - i, shades[6 - i]);
    }
    FillRect(s, right + 1, 0, 439 - right - 1, 267, Rgb(20, 40, 120));
    // The band behind the labels, below the playfield.
    for (int y = 235; y <= bottom - 3; ++y) {
        Colour c = Mix(Rgb(40, 72, 184), Rgb(16, 32, 112), (y - 235) / 28.0);
        HLine(s, 3, right - 3, y, c);
    }
    HLine(s, 3, right - 3, 234, Rgb(20, 40, 120));
    // Inset boxes around the count captions and the event name.
    auto inset = [&](int x, int y, int w, int h) {
        HLine(s, x - 1, x + w, y - 1, Rgb(12, 20, 64));
        VLine(s, x - 1, y - 1, y + h, Rgb(12, 20, 64));
        HLine(s, x - 1, x + w, y + h, Rgb(120, 160, 240));
        VLine(s, x + w, y - 1, y + h, Rgb(120, 160, 240));
    };
    inset(8, 248, 137, 17);
    inset(280, 248, 137, 17);
    FillRect(s, 153, 249, 126, 15, Rgb(12, 20, 72));
    inset(153, 249, 126, 15);
    // Rivets in the corners of the band.
    for (int x : {10, 412})
        for (int y : {237, 243}) {
            Put(s, x, y, Rgb(150, 190, 255));
            Put(s, x + 1, y, Rgb(96, 144, 240));
            Put(s, x, y + 1, Rgb(96, 144, 240));
            Put(s, x + 1, y + 1, Rgb(20, 40, 120));
        }
    return s;
}

Surface Splash() {
    Surface s(441, 267, kBlack);
    Ink ink = Text("読み込み中...", 16);
    Stamp(s, ink, 211 - ink.w / 2, 124, kWhite);
    // A row of dots under the notice.
    for (int i = 0; i < 7; ++i) FillRect(s, 211 - 27 + 8 * i, 148, 3, 3, kWhite);
    return s;
}

// A little panel with a bevelled double line.
void Panel(Surface& s, int x, int y, int w, int h, Colour outer, Colour inner, Colour fill) {
    FillRect(s, x, y, w, h, fill);
    FrameRect(s, x, y, w, h, outer);
    FrameRect(s, x + 2, y + 2, w - 4, h - 4, inner);
}

// A key cap with its label.
int KeyCap(Surface& s, int x, int y, const std::string& label, int w = 0) {
    Ink ink = Text(label, 12);
    if (!w) w = std::max(17, ink.w + 8);
    FillRect(s, x, y, w, 17, Rgb(200, 200, 210));
    HLine(s, x, x + w - 1, y, Rgb(248, 248, 255));
    VLine(s, x, y, y + 16, Rgb(248, 248, 255));
    HLine(s, x, x + w - 1, y + 16, Rgb(96, 96, 112));
    VLine(s, x + w - 1, y, y + 16, Rgb(96, 96, 112));
    HLine(s, x + 1, x + w - 2, y + 15, Rgb(150, 150, 164));
    Stamp(s, ink, x + (w - ink.w) / 2, y + (16 - ink.h) / 2, Rgb(24, 24, 40));
    return w;
}

Surface Title() {
    Surface s(441, 268, kBlack);
    // A few stars.
    Lcg rnd(7);
    for (int i = 0; i < 60; ++i) {
        int x = rnd.Below(423), y = rnd.Below(267);
        Put(s, x, y, rnd.Below(3) ? Rgb(60, 70, 110) : Rgb(150, 160, 200));
    }
    // The title: heavy letters, a warm gradient, a dark outline and a shadow.
    const int tw = 340, th = 46, tx = 211 - tw / 2, ty = 12;
    Ink title = Threshold(gFonts->Lettering({"ガ", "ロ", "ン", "パ", "大", "作", "戦"}, tw, th, 2, 0.05));
    Ink outline = Dilate(title, 2);
    Stamp(s, outline, tx - 2 + 3, ty - 2 + 3, Rgb(70, 24, 96));
    Stamp(s, outline, tx - 2, ty - 2, Rgb(120, 24, 0));
    StampRows(s, title, tx, ty, [th](int row) {
        const Colour top = Rgb(255, 252, 170), mid = Rgb(255, 204, 0), low = Rgb(255, 100, 0);
        double t = row / double(th - 1);
        return t < 0.5 ? Mix(top, mid, t * 2) : Mix(mid, low, (t - 0.5) * 2);
    });
    // The two balls at the ends of the title.
    Paste(s, BallToken(0), 18, 26, kWhite);
    Paste(s, BallToken(1), 386, 26, kWhite);
    Write(s, "- GARONPA DAISAKUSEN -", 211, 66, 12, Rgb(150, 170, 230), At::Centre, 4);

    const Colour text = Rgb(230, 230, 240), frame = Rgb(80, 120, 220), frameDark = Rgb(40, 64, 140);
    const Colour fill = Rgb(8, 12, 40);

    // How to play, on the left: a column of keys for walking, one for jumping.
    Panel(s, 12, 86, 184, 158, frame, frameDark, fill);
    Write(s, "あそびかた", 104, 93, 14, kWhite, At::Centre, 4);
    HLine(s, 20, 188, 111, frameDark);
    Write(s, "歩く", 96, 118, 12, text, At::Centre, 4);
    Write(s, "ジャンプ", 160, 118, 12, text, At::Centre, 4);
    struct Row { int player; const char* walk[2]; const char* jump; int y; };
    const Row rows[2] = {{0, {"←", "→"}, "↑", 134}, {1, {"Z", "X"}, "S", 170}};
    for (const Row& r : rows) {
        Colour accent = r.player == 0 ? Rgb(255, 160, 40) : Rgb(90, 160, 255);
        Write(s, r.player == 0 ? "1P" : "2P", 22, r.y + 8, 12, accent, At::Left, 4, true);
        Paste(s, Figure(0).Paint(PlayerPalette(r.player), kBlack), 42, r.y, kBlack);
        KeyCap(s, 77, r.y + 5, r.walk[0], 17);
        KeyCap(s, 98, r.y + 5, r.walk[1], 17);
        KeyCap(s, 152, r.y + 5, r.jump, 17);
    }
    HLine(s, 20, 188, 204, frameDark);
    int x = 30;
    x += KeyCap(s, x, 214, "Esc") + 8;
    // Esc does nothing at the title: it ends a match under way.
    Write(s, "試合中にやめる", x, 216, 12, text, At::Left, 4);

    // The menu, on the right: entries centred where the cursor stands.
    Panel(s, 206, 86, 167, 130, frame, frameDark, fill);
    Write(s, "メニュー", 289, 93, 14, kWhite, At::Centre, 4);
    const char* entries[3] = {"1人で遊ぶ", "2人で対戦", "終了"};
    const int tops[3] = {122, 151, 180};
    for (int i = 0; i < 3; ++i) {
        FillRect(s, 218, tops[i] + 2, 143, 23, Rgb(20, 32, 88));
        HLine(s, 218, 360, tops[i] + 2, Rgb(36, 52, 120));
        Ink ink = Text(entries[i], 16, false);
        Stamp(s, ink, 216 + (147 - ink.w) / 2, tops[i] + (27 - ink.h) / 2, Rgb(255, 255, 200), 4);
    }
    Write(s, "↑↓ で選んで", 289, 224, 12, text, At::Centre, 4);
    Write(s, "スペースキーで決定", 289, 242, 14, Rgb(255, 220, 80), At::Centre, 4);
    return s;
}

// The result panel: a table for each player, lines ending where the tally
// labels stand.
Surface ResultPanel() {
    Surface s(409, 225, kBlack);
    struct Side { int x0, w, labelRight, totalLeft, lineY[4]; };
    const Side sides[2] = {{0, 206, 185, 96, {44, 86, 122, 152}}, {206, 203, 388, 291, {44, 86, 122, 156}}};
    const int kinds[4] = {3, 1, 2, 0};  // gold, meat, vegetable, dung
    const char* points[4] = {"+500", "+300", "+200", "-300"};
    for (int p = 0; p < 2; ++p) {
        const Side& sd = sides[p];
        Colour accent = p == 0 ? Rgb(255, 150, 30) : Rgb(70, 140, 255);
        Colour accentDark = p == 0 ? Rgb(120, 60, 10) : Rgb(24, 56, 130);
        Panel(s, sd.x0 + 3, 3, sd.w - 6, 219, accent, accentDark, Rgb(6, 8, 24));
        Surface fig = Figure(4).Paint(PlayerPalette(p), kBlack);
        Paste(s, fig, sd.x0 + 12, 9, kBlack);
        Write(s, p == 0 ? "プレイヤー1" : "プレイヤー2", sd.x0 + 40, 15, 16, accent, At::Left, 4);
        HLine(s, sd.x0 + 8, sd.x0 + sd.w - 9, 37, accentDark);
        for (int l = 0; l < 4; ++l) {
            int y = sd.lineY[l];
            // Each line on its own faint band.
            FillRect(s, sd.x0 + 8, y - 3, sd.w - 16, 23, Rgb(14, 18, 44));
            Paste(s, ItemToken(kinds[l]), sd.x0 + 12, y - 1, kWhite);
            Write(s, points[l], sd.x0 + 36, y + 3, 12, l == 3 ? Rgb(190, 110, 110) : Rgb(140, 170, 220), At::Left, 4);
            // A dotted leader up to the value.
            for (int dx = sd.x0 + 72; dx < sd.labelRight - 52; dx += 3) Put(s, dx, y + 13, Rgb(60, 70, 110));
            Write(s, "点", sd.labelRight + 3, y + 3, 12, Rgb(200, 200, 200), At::Left, 4);
        }
        HLine(s, sd.x0 + 8, sd.x0 + sd.w - 9, 182, accentDark);
        HLine(s, sd.x0 + 8, sd.x0 + sd.w - 9, 184, accentDark);
        Write(s, "合計", sd.x0 + 14, 193, 16, kWhite, At::Left, 4);
        Write(s, "点", sd.labelRight + 3, 195, 12, Rgb(200, 200, 200), At::Left, 4);
    }
    return s;
}

Surface Icon() {
    const Colour sky = Rgb(120, 200, 255);
    // The figure's head, large, with its ball bouncing above.
    Doll d(32, 32);
    d.Disc(13.5, 20.5, 9.6, kSkin);
    d.Recolour([](int, int y, uint8_t) { return y <= 18; }, kCap);
    d.Box(15, 18, 13, 2, kCapDark);
    d.Set(8, 14, kCapLight); d.Set(9, 13, kCapLight); d.Set(10, 13, kCapLight); d.Set(8, 15, kCapLight);
    d.Box(19, 21, 2, 3, kEye);
    d.Set(18, 21, kEyeWhite); d.Set(18, 22, kEyeWhite);
    d.Box(19, 26, 3, 1, kMouth);
    d.Box(5, 20, 3, 3, kHair);
    d.Set(11, 23, kSkinDark); d.Set(12, 23, kSkinDark); d.Set(11, 24, kSkinDark);
    d.Disc(23, 6, 4.6, kShirt);
    d.Set(21, 4, kShirtLight); d.Set(22, 3, kShirtLight); d.Set(21, 5, kShirtLight);
    d.Recolour([](int x, int y, uint8_t r) { return r == kShirt && (x - 23) + (y - 6) > 3; }, kShirtDark);
    d.Outline();
    Palette p = PlayerPalette(0);
    // The ball in ball 1's olive.
    p[kShirt] = Rgb(112, 120, 32);
    p[kShirtLight] = Rgb(190, 200, 110);
    p[kShirtDark] = Rgb(70, 76, 20);
    Surface s = d.Paint(p, sky);
    // Motion marks under the ball.
    Put(s, 27, 14, kWhite); Put(s, 28, 16, kWhite); Put(s, 26, 16, kWhite);
    return s;
}

// ---- Saving ----

void Save(const std::string& folder, const std::string& name, const Surface& s, size_t maxColours) {
    std::set<uint32_t> colours;
    for (uint32_t c : s.px) colours.insert(c & 0xFFFFFFu);
    if (colours.size() > maxColours)
        Die(name + " has " + std::to_string(colours.size()) + " colours, more than " + std::to_string(maxColours));
    if (!SaveBmp(s, folder + "/" + name + ".bmp")) Die("cannot write " + name);
    std::printf("%-10s %3dx%-3d %3zu colours\n", name.c_str(), s.w, s.h, colours.size());
}

// Whatever a picture holds outside its mask's shape becomes white, so the
// sprite draw leaves the background there as it was.
void KeepToMask(Surface& pic, const Surface& mask, int px, int py, int mx, int my, int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (mask.at(mx + x, my + y) != kBlack) pic.at(px + x, py + y) = kWhite;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: makepictures <folder>\n");
        return 2;
    }
    std::string out = argv[1];
    Fonts fonts;
    gFonts = &fonts;

    Surface c10 = FigureSheet(0), c11 = FigureSheet(1), c1d = FigureSheet(-1);
    for (int row = 0; row < 2; ++row)
        for (int n = 0; n < 6; ++n) {
            KeepToMask(c10, c1d, kCellX[n], 26 * row, kCellX[n], 26 * row, 21, 26);
            KeepToMask(c11, c1d, kCellX[n], 26 * row, kCellX[n], 26 * row, 21, 26);
        }
    Save(out, "C1_0", c10, 256);
    Save(out, "C1_1", c11, 256);
    Save(out, "C1D", c1d, 2);
    Save(out, "M_palette", c10, 256);

    for (bool devil : {false, true}) {
        Surface s = TopSheet(devil);
        for (int f = 0; f < 3; ++f) KeepToMask(s, s, 21 * f, 0, 21 * f, 28, 21, 28);
        Save(out, devil ? "Dev" : "God", s, 256);
    }
    Save(out, "Kage", Shadow(), 2);
    Surface mono = Items(), mono2 = Balls(), monoD = TokenMask();
    for (int k = 0; k < 4; ++k) KeepToMask(mono, monoD, 19 * k, 0, 0, 0, 19, 19);
    for (int k = 0; k < 2; ++k) KeepToMask(mono2, monoD, 19 * k, 0, 0, 0, 19, 19);
    Save(out, "Mono", mono, 256);
    Save(out, "Mono2", mono2, 256);
    Save(out, "MonoD", monoD, 2);
    auto [cloud, cloudMask] = Cloud();
    KeepToMask(cloud, cloudMask, 0, 0, 0, 0, 71, 32);
    Save(out, "Cloud_4", cloud, 256);
    Save(out, "Cloud_5", cloudMask, 2);
    Save(out, "Hika", Light(), 256);
    Save(out, "Jyaji", BannerMasks(), 2);
    Save(out, "Drawn", DrawBanner(), 2);
    Save(out, "M2", Background(), 256);

    Save(out, "M", FramePicture(), 256);
    Save(out, "Main_4", Splash(), 2);
    Save(out, "Main_3", Title(), 256);
    Save(out, "Main_2", ResultPanel(), 256);
    Save(out, "M_icon", Icon(), 16);
    return 0;
}
