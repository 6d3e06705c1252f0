// The real window: SDL2 video showing the composed form through a streaming
// texture, the keyboard fed into the polled key array, and the close box.
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/keys.h"
#include "platform/sdl/audio.h"
#include "platform/sdl/screen.h"
#include "platform/sdl/text.h"
#include "platform/toolkit.h"

namespace {

struct Screen {
    Form* form = nullptr;
    std::function<void()> onUnload;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::string caption;          // the caption the window shows
    std::vector<uint32_t> shown;  // the frame the window shows
    bool stale = true;            // the window lost its contents
    bool closing = false;
};
Screen gScreen;

// Scancodes, not key symbols: they follow the physical keys whatever the
// layout, and two players hold theirs at the same time.
int32_t VirtualKey(SDL_Scancode sc) {
    switch (sc) {
    case SDL_SCANCODE_ESCAPE: return VK_ESCAPE;
    case SDL_SCANCODE_SPACE: return VK_SPACE;
    case SDL_SCANCODE_LEFT: return VK_LEFT;
    case SDL_SCANCODE_UP: return VK_UP;
    case SDL_SCANCODE_RIGHT: return VK_RIGHT;
    case SDL_SCANCODE_DOWN: return VK_DOWN;
    case SDL_SCANCODE_S: return VK_S;
    case SDL_SCANCODE_X: return VK_X;
    case SDL_SCANCODE_Z: return VK_Z;
    default: return 0;
    }
}

bool Set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// SDL falls back to a driver that shows nothing when it finds no display;
// only a caller who names a driver gets one of those.
void StartVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fatal(std::string("garonpa: no display: ") + SDL_GetError());
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !Set("SDL_VIDEODRIVER")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Fatal(Set("DISPLAY") || Set("WAYLAND_DISPLAY")
                  ? "garonpa: no display: cannot reach the one DISPLAY or WAYLAND_DISPLAY names"
                  : "garonpa: no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
    }
}

void SetIcon(SDL_Window* w, Surface& icon) {
    if (icon.w <= 0 || icon.h <= 0) return;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(icon.px.data(), icon.w, icon.h, 32, icon.w * 4,
                                                        SDL_PIXELFORMAT_RGB888);
    if (!s) return;
    SDL_SetWindowIcon(w, s);
    SDL_FreeSurface(s);
}

void DropWindow() {
    if (gScreen.texture) SDL_DestroyTexture(gScreen.texture);
    if (gScreen.renderer) SDL_DestroyRenderer(gScreen.renderer);
    if (gScreen.window) SDL_DestroyWindow(gScreen.window);
    gScreen.texture = nullptr;
    gScreen.renderer = nullptr;
    gScreen.window = nullptr;
    gScreen.form = nullptr;
    gScreen.shown.clear();
}

// Shows the form as it is now. The title and match loops call this far more
// often than anything changes, so an unchanged frame is not sent again.
void Present(bool always) {
    if (!gScreen.form || !gScreen.renderer) return;
    Form& f = *gScreen.form;
    if (f.caption != gScreen.caption) {
        SDL_SetWindowTitle(gScreen.window, f.caption.c_str());
        gScreen.caption = f.caption;
    }
    Surface frame = Compose(f, sdl::PaintLabel);
    if (!always && !gScreen.stale && frame.px == gScreen.shown) return;
    // The texture ignores the top byte, where the surfaces repeat blue.
    SDL_UpdateTexture(gScreen.texture, nullptr, frame.px.data(), frame.w * 4);
    SDL_RenderClear(gScreen.renderer);
    SDL_RenderCopy(gScreen.renderer, gScreen.texture, nullptr, nullptr);
    SDL_RenderPresent(gScreen.renderer);
    gScreen.shown = std::move(frame.px);
    gScreen.stale = false;
}

}  // namespace

namespace sdl {
SDL_Window* ShownWindow() { return gScreen.window; }
SDL_Renderer* ShownRenderer() { return gScreen.renderer; }
}  // namespace sdl

void ShowForm(Form& form, std::function<void()> onUnload) {
    StartVideo();
    sdl::OpenFonts();
    if (gScreen.window) DropWindow();
    gScreen.window = SDL_CreateWindow(form.caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      form.clientW, form.clientH, 0);
    if (!gScreen.window) Fatal(std::string("garonpa: cannot open the window: ") + SDL_GetError());
    SetIcon(gScreen.window, form.icon);
    gScreen.renderer = SDL_CreateRenderer(gScreen.window, -1, 0);
    if (!gScreen.renderer) gScreen.renderer = SDL_CreateRenderer(gScreen.window, -1, SDL_RENDERER_SOFTWARE);
    if (gScreen.renderer)
        gScreen.texture = SDL_CreateTexture(gScreen.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                            form.clientW, form.clientH);
    if (!gScreen.texture) Fatal(std::string("garonpa: cannot draw into the window: ") + SDL_GetError());
    gScreen.form = &form;
    gScreen.onUnload = std::move(onUnload);
    gScreen.caption = form.caption;
    gScreen.stale = true;
    Present(true);
}

void DoEvents() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_Event e;
    bool repaint = false;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (int32_t vk = VirtualKey(e.key.keysym.scancode)) keys::SetHeld(vk, e.type == SDL_KEYDOWN);
            break;
        case SDL_QUIT:
            gScreen.closing = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) gScreen.closing = true;
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                e.window.event == SDL_WINDOWEVENT_RESTORED)
                gScreen.stale = true;
            // A repaint brings back a pane's picture and labels, not what was drawn on it.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) repaint = true;
            break;
        default:
            break;
        }
    }
    if (repaint && gScreen.form)
        for (Pane* p : gScreen.form->panes)
            if (!p->keepsDrawing) p->Repaint();
    if (gScreen.closing && gScreen.form && gScreen.onUnload) {
        gScreen.closing = false;
        // Ends the program; it does not come back.
        std::function<void()> unload = gScreen.onUnload;
        unload();
    }
    Present(false);
}

void RefreshForm(Form& form) {
    for (Pane* p : form.panes)
        if (!p->keepsDrawing) p->Repaint();
    if (gScreen.form == &form) Present(true);
}

void UnloadForm(Form& form) {
    if (gScreen.form == &form) DropWindow();
}

void RunTimer(Timer& timer, const std::function<void()>& onTimer) {
    for (;;) {
        DoEvents();
        SDL_Delay(uint32_t(timer.interval > 0 ? timer.interval : 1));
        if (timer.enabled) onTimer();
    }
}

void EndProgram() {
    sdl::CloseAudio();
    DropWindow();
    sdl::CloseFonts();
    SDL_Quit();
    std::exit(0);
}

void Fatal(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    std::exit(1);
}
