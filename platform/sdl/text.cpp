/*
 * Draws a label in two steps: its text is rendered once in white to a coverage mask, then the mask
 * is blended into the target in the label's colour. Masks are cached by font and text, so a new
 * colour or position needs no new rendering. OpenFonts has to run before any text shows; until
 * then PaintLabel fills only the backs. The fonts and the cache are globals without a lock, so
 * calls must not overlap between threads.
 */
#include "platform/sdl/text.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// "System" at 13.5 pt is about 18 px; 16 px is the largest size whose lines
// fit the 17-pixel labels and whose widest text ("暗闇 ｱｲﾃﾑ+速度増", 128 px)
// fits Evn's 129. The window's default font is smaller and proportional, so
// that the column heads "金   肉   菜   糞" with their wide gaps fit P1L's 85 x 12.
struct LabelFont {
    const char* family;
    int px;
};
constexpr LabelFont kSystem{"IPAGothic", 16};
constexpr LabelFont kDefault{"IPAPGothic", 12};

// Also the sign that the fonts are open: OpenFonts and PaintLabel test this one for both.
TTF_Font* gSystem = nullptr;
TTF_Font* gDefault = nullptr;

// A rendered text: coverage only, so one entry serves every colour.
struct Ink {
    // Both stay 0 when nothing was rendered; otherwise alpha holds w * h bytes, row by row without
    // padding.
    int32_t w = 0, h = 0;
    std::vector<uint8_t> alpha;
};
std::unordered_map<std::string, Ink> gInk;
// Counts and seconds keep making new texts; a full cache starts over.
constexpr size_t kMaxInk = 1024;

TTF_Font* Open(const LabelFont& font) {
    std::string file = sdl::FontFile(font.family);
    TTF_Font* f = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), font.px);
    if (!f) Fatal("garonpa: Japanese font not found (install fonts-ipafont-gothic)");
    return f;
}

const Ink& Render(Font font, const std::string& text) {
    // The leading letter keeps the fonts apart: the text "12" is stored as "S12" or "D12".
    std::string key = (font == Font::System ? 'S' : 'D') + text;
    auto it = gInk.find(key);
    if (it != gInk.end()) return it->second;
    // This invalidates references returned earlier, so a caller must be done with one Ink before
    // it asks for another.
    if (gInk.size() >= kMaxInk) gInk.clear();
    Ink ink;
    SDL_Surface* s = text.empty() ? nullptr
                                  : TTF_RenderUTF8_Blended(font == Font::System ? gSystem : gDefault,
                                                           text.c_str(), SDL_Color{255, 255, 255, 255});
    // An empty text or a failed rendering is cached as a 0 x 0 Ink, so it is not tried again while
    // the entry lasts.
    if (s) {
        // A fixed format guarantees that coverage sits in the top byte, where the loop below takes
        // it from.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        if (argb) {
            ink.w = argb->w;
            ink.h = argb->h;
            ink.alpha.resize(size_t(ink.w) * size_t(ink.h));
            SDL_LockSurface(argb);
            for (int32_t y = 0; y < ink.h; ++y) {
                // Rows are stepped by pitch, in bytes, since a surface may pad them beyond w * 4.
                const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                                    size_t(y) * size_t(argb->pitch));
                for (int32_t x = 0; x < ink.w; ++x) ink.alpha[size_t(y) * size_t(ink.w) + size_t(x)] = uint8_t(row[x] >> 24);
            }
            SDL_UnlockSurface(argb);
            SDL_FreeSurface(argb);
        }
    }
    return gInk.emplace(std::move(key), std::move(ink)).first->second;
}

uint8_t Mix(uint32_t over, uint32_t under, int shift, uint32_t a) {
    uint32_t o = (over >> shift) & 0xFFu, u = (under >> shift) & 0xFFu;
    // Adding 127 rounds to the nearest value. With over 200, under 100 and a 128 the sum is 38300,
    // giving 150; a of 255 yields over exactly, and 0 yields under.
    return uint8_t((o * a + u * (255u - a) + 127u) / 255u);
}

}  // namespace

namespace sdl {

// fontconfig always answers with something, so the family is checked.
std::string FontFile(const char* family) {
    std::string file;
    if (!FcInit()) return file;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (!pat) return file;
    // Both substitutions have to be applied before FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    if (match) {
        bool same = false;
        FcChar8* name = nullptr;
        // A font can carry several family names, so each is compared until the index runs out.
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
            if (std::string(reinterpret_cast<char*>(name)) == family) same = true;
        FcChar8* path = nullptr;
        // The path belongs to match, so it is copied into file before the pattern is destroyed.
        if (same && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return file;
}

void OpenFonts() {
    if (gSystem) return;
    if (!TTF_WasInit() && TTF_Init() != 0) Fatal(std::string("garonpa: cannot start SDL2_ttf: ") + TTF_GetError());
    gSystem = Open(kSystem);
    gDefault = Open(kDefault);
}

void CloseFonts() {
    // Masks go with the fonts they came from, and the fonts are closed before TTF_Quit shuts the
    // library down.
    gInk.clear();
    if (gSystem) TTF_CloseFont(gSystem);
    if (gDefault) TTF_CloseFont(gDefault);
    // Null again, so that a later OpenFonts loads them anew.
    gSystem = gDefault = nullptr;
    if (TTF_WasInit()) TTF_Quit();
}

void PaintLabel(Surface& out, const Label& l, int32_t ox, int32_t oy, int32_t clipRight, int32_t clipBottom) {
    // The visible part of the box is [x0, x1) by [y0, y1); both the back and the text stay inside
    // it.
    const int32_t x0 = std::max(ox + l.x, 0), y0 = std::max(oy + l.y, 0);
    const int32_t x1 = std::min({ox + l.x + l.w, clipRight, out.w});
    const int32_t y1 = std::min({oy + l.y + l.h, clipBottom, out.h});
    if (x0 >= x1 || y0 >= y1) return;
    if (!l.transparent)
        for (int32_t y = y0; y < y1; ++y) std::fill_n(&out.at(x0, y), x1 - x0, l.back);
    if (!gSystem) return;
    const Ink& ink = Render(l.font, l.text);
    if (ink.w == 0) return;
    int32_t tx = ox + l.x;
    // Text wider than its box starts left of it and is cut on both sides: a width of 80 with ink
    // of 100 shifts it by -10.
    if (l.align == Align::Center) tx += (l.w - ink.w) / 2;
    if (l.align == Align::Right) tx += l.w - ink.w;
    const int32_t ty = oy + l.y;
    for (int32_t y = std::max(y0, ty); y < std::min(y1, ty + ink.h); ++y)
        for (int32_t x = std::max(x0, tx); x < std::min(x1, tx + ink.w); ++x) {
            // Mask coordinates count from the text's own corner, so a text cut at the left or top
            // starts partway into its mask.
            uint32_t a = ink.alpha[size_t(y - ty) * size_t(ink.w) + size_t(x - tx)];
            if (a == 0) continue;
            uint32_t& p = out.at(x, y);
            // The three channels are mixed from the old pixel before the result is stored through
            // p.
            p = Rgb(Mix(l.color, p, 16, a), Mix(l.color, p, 8, a), Mix(l.color, p, 0, a));
        }
}

}  // namespace sdl
