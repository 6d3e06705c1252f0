// The real window through SDL's dummy video driver: the pump feeds the key
// array and the close box, and what is shown follows every change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/keys.h"
#include "tests/sdl/shown_window.h"
#include "platform/toolkit.h"

namespace {

class SdlWindow : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        form.caption = "ガロンパ大作戦";
        form.clientW = 40;
        form.clientH = 30;
        form.back = Rgb(0, 128, 0);
        pane.x = 5;
        pane.y = 5;
        pane.Create(20, 10, kBlack);
        form.panes = {&pane};
        ShowForm(form, [this] { ++unloads; });
        ASSERT_NE(sdl::ShownWindow(), nullptr);
    }
    void TearDown() override {
        UnloadForm(form);
        keys::ReleaseAll();
    }

    // A key event as SDL sends it: the key's place and the symbol the
    // layout gives it.
    static void Push(Uint32 type, SDL_Scancode sc, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = sc;
        e.key.keysym.sym = sym;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    static bool Held(int32_t vk) { return GetAsyncKeyState(vk) < -256; }

    // The pixel the window shows at (x, y), as 0x00RRGGBB.
    static uint32_t Shown(int x, int y) {
        // Fetched anew on each call, since SDL may replace a window's surface.
        SDL_Surface* s = SDL_GetWindowSurface(sdl::ShownWindow());
        EXPECT_NE(s, nullptr) << SDL_GetError();
        if (!s) return 0;
        uint32_t p = 0;
        // Rows are found by pitch, as they may be padded, and the conversion makes the result
        // independent of the surface's own pixel format. The top byte of RGB888 is unused, hence
        // the mask below.
        SDL_ConvertPixels(1, 1, s->format->format,
                          static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel, s->pitch,
                          SDL_PIXELFORMAT_RGB888, &p, 4);
        return p & 0xFFFFFFu;
    }

    Form form;
    Pane pane;
    int unloads = 0;
};

TEST_F(SdlWindow, OpensFixedAtTheClientSizeWithTheCaption) {
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl::ShownWindow(), &w, &h);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 30);
    EXPECT_FALSE(SDL_GetWindowFlags(sdl::ShownWindow()) & SDL_WINDOW_RESIZABLE);
    EXPECT_STREQ(SDL_GetWindowTitle(sdl::ShownWindow()), "ガロンパ大作戦");
    form.caption = "ガロンパ大作戦  -------最高記録 120";
    DoEvents();
    EXPECT_STREQ(SDL_GetWindowTitle(sdl::ShownWindow()), "ガロンパ大作戦  -------最高記録 120");
}

// A key as the layout has it: its place, its symbol, and the virtual key
// the game reads for it (0: none).
struct KeyCase {
    const char* name;
    SDL_Scancode scancode;
    SDL_Keycode sym;
    int32_t vk;
};
// GoogleTest finds this by its name and prints the case's name in place of the struct's raw bytes.
void PrintTo(const KeyCase& k, std::ostream* os) { *os << k.name; }
class SdlKeys : public SdlWindow, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SdlKeys, HeldFromKeyDownToKeyUp) {
    const KeyCase& k = GetParam();
    const int32_t game[] = {VK_ESCAPE, VK_SPACE, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_S, VK_X, VK_Z};
    Push(SDL_KEYDOWN, k.scancode, k.sym);
    DoEvents();
    for (int32_t vk : game) EXPECT_EQ(Held(vk), vk == k.vk) << vk;
    Push(SDL_KEYUP, k.scancode, k.sym);
    DoEvents();
    EXPECT_FALSE(Held(k.vk));
}

INSTANTIATE_TEST_SUITE_P(
    GameKeys, SdlKeys,
    ::testing::Values(KeyCase{"Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, VK_ESCAPE},
                      KeyCase{"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, VK_SPACE},
                      KeyCase{"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, VK_LEFT},
                      KeyCase{"Up", SDL_SCANCODE_UP, SDLK_UP, VK_UP},
                      KeyCase{"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, VK_RIGHT},
                      KeyCase{"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, VK_DOWN},
                      KeyCase{"S", SDL_SCANCODE_S, SDLK_s, VK_S}, KeyCase{"X", SDL_SCANCODE_X, SDLK_x, VK_X},
                      KeyCase{"Z", SDL_SCANCODE_Z, SDLK_z, VK_Z}),
    [](const ::testing::TestParamInfo<KeyCase>& p) { return std::string(p.param.name); });

// Player 2's letters are the keys that print them, wherever the layout puts
// them; the key in the QWERTY place prints another letter and reads as none.
INSTANTIATE_TEST_SUITE_P(
    OtherLayouts, SdlKeys,
    ::testing::Values(KeyCase{"AzertyZOnW", SDL_SCANCODE_W, SDLK_z, VK_Z},
                      KeyCase{"AzertyWOnZ", SDL_SCANCODE_Z, SDLK_w, 0},
                      KeyCase{"QwertzZOnY", SDL_SCANCODE_Y, SDLK_z, VK_Z},
                      KeyCase{"QwertzYOnZ", SDL_SCANCODE_Z, SDLK_y, 0},
                      KeyCase{"DvorakSOnSemicolon", SDL_SCANCODE_SEMICOLON, SDLK_s, VK_S},
                      KeyCase{"DvorakOOnS", SDL_SCANCODE_S, SDLK_o, 0},
                      KeyCase{"DvorakXOnB", SDL_SCANCODE_B, SDLK_x, VK_X},
                      KeyCase{"DvorakQOnX", SDL_SCANCODE_X, SDLK_q, 0}),
    [](const ::testing::TestParamInfo<KeyCase>& p) { return std::string(p.param.name); });

TEST_F(SdlWindow, TwoPlayersHoldKeysTogether) {
    Push(SDL_KEYDOWN, SDL_SCANCODE_LEFT, SDLK_LEFT);
    Push(SDL_KEYDOWN, SDL_SCANCODE_Z, SDLK_z);
    Push(SDL_KEYDOWN, SDL_SCANCODE_UP, SDLK_UP);
    Push(SDL_KEYUP, SDL_SCANCODE_UP, SDLK_UP);
    DoEvents();
    EXPECT_TRUE(Held(VK_LEFT));
    EXPECT_TRUE(Held(VK_Z));
    EXPECT_FALSE(Held(VK_UP));
}

// SDL follows the closing of the last window with a quit event of its own, so one click can bring
// both. Together they must count as one unload, and a later pump must not add another.
TEST_F(SdlWindow, CloseBoxRaisesUnloadOnce) {
    DoEvents();
    EXPECT_EQ(unloads, 0);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = SDL_GetWindowID(sdl::ShownWindow());
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    DoEvents();
    EXPECT_EQ(unloads, 1);
    DoEvents();
    EXPECT_EQ(unloads, 1);
}

TEST_F(SdlWindow, EveryDrawShowsAtTheNextPump) {
    DoEvents();
    EXPECT_EQ(Shown(0, 0), 0x008000u);
    EXPECT_EQ(Shown(5 + 3, 5 + 4), 0x000000u);
    pane.Dc()->at(3, 4) = Rgb(255, 0, 0);
    DoEvents();
    EXPECT_EQ(Shown(5 + 3, 5 + 4), 0xFF0000u);
    // Drawn back as it was: the earlier frame must come again, not be skipped.
    pane.Dc()->at(3, 4) = kBlack;
    DoEvents();
    EXPECT_EQ(Shown(5 + 3, 5 + 4), 0x000000u);
    // Hiding the pane bares the form's green back colour where its black pixel was.
    pane.visible = false;
    DoEvents();
    EXPECT_EQ(Shown(5 + 3, 5 + 4), 0x008000u);
}

}  // namespace
