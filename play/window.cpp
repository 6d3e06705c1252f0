// The game window: its design-time layout, start-up, the timer's title
// cycle, and the ways out of the program.
#include <string>

#include "platform/bitmap.h"
#include "platform/clock.h"
#include "platform/sound.h"
#include "play/m.h"
#include "sound/game.h"

namespace {

constexpr uint32_t kYellow = Rgb(255, 255, 0);
const char* const kTitle = "ガロンパ大作戦";
const char* const kCountHeads = "金   肉   菜   糞";

// Sets position, size, colour, alignment, font and text but leaves `transparent` and `visible`
// alone, so a caller that wants an opaque label clears `transparent` itself afterwards.
void Place(Label& l, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour, Align align, Font font,
           const std::string& text) {
    l.x = x; l.y = y; l.w = w; l.h = h;
    l.color = colour;
    l.align = align;
    l.font = font;
    l.text = text;
}

}  // namespace

// The form and its panes keep the addresses of this object's own members, so an M must stay where
// it was built for as long as its window is used.
M::M() {
    BuildWindow();
    Pic.Load();
}

void M::BuildWindow() {
    form.caption = kTitle;
    form.clientW = 423;
    form.clientH = 268;
    form.back = Rgb(0, 128, 0);
    form.picture = LoadPicture("M");
    form.icon = LoadPicture("M_icon");

    Main[4].x = 0; Main[4].y = 0;
    Main[4].picture = LoadPicture("Main_4");
    Main[4].Create(435, 267, kBlack);
    Main[3].x = 0; Main[3].y = 0;
    Main[3].picture = LoadPicture("Main_3");
    Main[3].Create(435, 267, kBlack);
    // The result panel starts one pixel wide. EndOfMatch widens it to 409 for two players or 206
    // for one, then sets it back to 1.
    Main[2].x = 8; Main[2].y = 8;
    Main[2].picture = LoadPicture("Main_2");
    Main[2].Create(1, 225, kBlack);
    // The back buffer lies off the client area and keeps every frame drawn into it.
    Main[1].x = -1000; Main[1].y = -1000;
    Main[1].visible = false;
    Main[1].keepsDrawing = true;
    Main[1].Create(409, 225, kBlack);
    Main[0].x = 8; Main[0].y = 8;
    Main[0].Create(409, 225, kBlack);
    form.panes = {&Main[4], &Main[3], &Main[2], &Main[1], &Main[0]};

    Sen.left = 216; Sen.top = 122; Sen.w = 147; Sen.h = 27;
    Sen.color = Rgb(255, 0, 0);
    Main[3].shape = &Sen;

    Place(P1L, 32, 236, 85, 12, kWhite, Align::Center, Font::Default, kCountHeads);
    Place(P2L, 304, 236, 85, 12, kWhite, Align::Center, Font::Default, kCountHeads);
    Place(P1S, 8, 248, 137, 17, kWhite, Align::Center, Font::System, "");
    P1S.transparent = false;
    Place(P2S, 280, 248, 137, 17, kWhite, Align::Center, Font::System, "");
    P2S.transparent = false;
    Place(JIK, 184, 232, 65, 17, kYellow, Align::Center, Font::System, "0");
    Place(Evn, 152, 248, 129, 17, kYellow, Align::Center, Font::System, "暗闇 ｱｲﾃﾑ+速度増");
    form.labels = {&Evn, &JIK, &P1L, &P2L, &P1S, &P2S};

    const int32_t y1[5] = {44, 86, 122, 152, 192};
    const int32_t y2[5] = {44, 86, 122, 156, 192};
    for (int i = 0; i < 5; ++i) {
        bool total = i == 4;
        // The wider total starts further left but ends at the same right edge, so the digits line
        // up: 96 + 89 = 136 + 49 = 185, and 291 + 97 = 339 + 49 = 388.
        Place(Coun1[i], total ? 96 : 136, y1[i], total ? 89 : 49, 17, kYellow, Align::Right, Font::System, "0");
        Place(Coun2[i], total ? 291 : 339, y2[i], total ? 97 : 49, 17, kYellow, Align::Right, Font::System, "0");
        Main[2].labels.push_back(&Coun1[i]);
        Main[2].labels.push_back(&Coun2[i]);
    }
    All.interval = 1;
    All.enabled = true;
}

// Names are indexed by EvtNo, 0..7; the last two are blank.
void M::Load() {
    static const char* const names[10] = {"暗闇", "１Ｐ停止", "２Ｐ停止", "糞のみ", "金のみ",
                                          "なし", "アイテム増加", "落下速度アップ", "", ""};
    for (int i = 0; i < 10; ++i) EvtName[size_t(i)] = names[i];
    Sen.top = 122;
    NewGame();
    HISCORE();
}

// EndOfMatch raises HiScore without coming here, so a new record reaches the caption when AllTimer
// starts the next cycle.
void M::SetCaption() {
    form.caption = std::string(kTitle) + "  -------最高記録 " + std::to_string(HiScore);
}

// One call covers a whole cycle, from menu to tally. Gamest returns with the title pane shown
// again and the state reset, ready for the next tick.
void M::AllTimer() {
    Game::PlayMidi("Opening", 83478);
    Main[4].visible = true;
    SetCaption();
    // Shown and hidden with no message processing between: only the first
    // cycle's splash, up since the window appeared, is ever seen.
    Main[4].visible = false;
    MenuLoop();
    Main[3].visible = false;
    Game::PlayMidi("Music__1", 132683);
    Gamest();
}

void M::Quit() {
    Release();
    // Unloading M raises its Unload event, which ends the program there.
    Unload();
}

void M::Unload() {
    Release();
    UnloadForm(form);
    EndProgram();
}

// How every way out begins: the media control closed, Pic unloaded.
void M::Release() {
    mciSendStringA("close all", nullptr, 0, nullptr);
    Pic.Unload();
}

void M::Wait(const int32_t& Chn) {
    if (Chn <= 0) return;
    // The unsigned difference survives the clock's wrap: from 4294967290 to 4 is 10 ms. Messages
    // are handled meanwhile, so the wait can overrun.
    uint32_t start = timeGetTime();
    while (int64_t(timeGetTime() - start) < int64_t(Chn)) DoEvents();
}
