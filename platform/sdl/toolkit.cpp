// The real window: SDL2 video showing the composed form through the window's
// own surface (no GPU stack: a software GL alone costs more than the whole
// game), the keyboard fed into the polled key array, and the close box.
#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/keys.h"
#include "platform/sdl/audio.h"
#include "platform/sdl/text.h"
#include "platform/toolkit.h"

namespace {

struct Screen {
    Form* form = nullptr;
    std::function<void()> onUnload;
    SDL_Window* window = nullptr;
    std::string caption;          // the caption the window shows
    Surface frame;                // the frame composed last
    Surface shown;                // the frame the window shows
    bool stale = true;            // the window lost its contents
    bool closing = false;
};
Screen gScreen;

// The letters by the symbol the layout gives the key, as Windows' virtual
// keys follow the layout: player 2's Z is the key that prints Z. The other
// keys are the same on every layout, so their place names them.
int32_t VirtualKey(const SDL_Keysym& key) {
    switch (key.sym) {
    case SDLK_s: return VK_S;
    case SDLK_x: return VK_X;
    case SDLK_z: return VK_Z;
    default: break;
    }
    switch (key.scancode) {
    case SDL_SCANCODE_ESCAPE: return VK_ESCAPE;
    case SDL_SCANCODE_SPACE: return VK_SPACE;
    case SDL_SCANCODE_LEFT: return VK_LEFT;
    case SDL_SCANCODE_UP: return VK_UP;
    case SDL_SCANCODE_RIGHT: return VK_RIGHT;
    case SDL_SCANCODE_DOWN: return VK_DOWN;
    default: return 0;
    }
}

bool Set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// Only the kinds of display the environment names are tried: SDL would
// otherwise fall back to a driver that shows nothing, and probing Wayland
// with no runtime folder makes libwayland print its own complaint first.
// Only a caller who names a driver (SDL_VIDEODRIVER) gets any other.
void StartVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (!Set("SDL_VIDEODRIVER")) {
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        const bool waylandReachable = Set("WAYLAND_DISPLAY") && (wayland[0] == '/' || Set("XDG_RUNTIME_DIR"));
        std::string drivers;
        if (Set("DISPLAY")) drivers = "x11";
        if (waylandReachable) drivers += drivers.empty() ? "wayland" : ",wayland";
        if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY"))
            Fatal("garonpa: no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
        if (drivers.empty() || !SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str()) ||
            SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            Fatal("garonpa: no display: cannot reach the one DISPLAY or WAYLAND_DISPLAY names");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fatal(std::string("garonpa: no display: ") + SDL_GetError());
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
    if (gScreen.window) SDL_DestroyWindow(gScreen.window);
    gScreen.window = nullptr;
    gScreen.form = nullptr;
    gScreen.shown = Surface();
}

// The size is fixed, but with no window manager nothing holds an X window
// to its hints: any other size is undone at once, and nothing is shown at
// it (a window surface of that size could be gigabytes).
bool HoldSize(const Form& f) {
    int32_t w = 0, h = 0;
    SDL_GetWindowSize(gScreen.window, &w, &h);
    if (w == f.clientW && h == f.clientH) return true;
    SDL_SetWindowSize(gScreen.window, f.clientW, f.clientH);
    SDL_GetWindowSize(gScreen.window, &w, &h);
    return w == f.clientW && h == f.clientH;
}

// Shows the form as it is now. The title and match loops call this far more
// often than anything changes, so an unchanged frame is not sent again.
void Present(bool always) {
    if (!gScreen.form || !gScreen.window) return;
    Form& f = *gScreen.form;
    if (f.caption != gScreen.caption) {
        SDL_SetWindowTitle(gScreen.window, f.caption.c_str());
        gScreen.caption = f.caption;
    }
    if (!HoldSize(f)) {
        gScreen.stale = true;
        return;
    }
    Surface& frame = gScreen.frame;
    Compose(f, frame);
    if (!always && !gScreen.stale && frame.px == gScreen.shown.px) return;
    SDL_Surface* out = SDL_GetWindowSurface(gScreen.window);
    if (!out || out->w != frame.w || out->h != frame.h) {
        gScreen.stale = true;
        return;
    }
    // RGB888 ignores the top byte, where the surfaces repeat blue.
    SDL_ConvertPixels(frame.w, frame.h, SDL_PIXELFORMAT_RGB888, frame.px.data(), frame.w * 4,
                      out->format->format, out->pixels, out->pitch);
    SDL_UpdateWindowSurface(gScreen.window);
    std::swap(gScreen.shown, frame);
    gScreen.stale = false;
}

}  // namespace

// Declared for tests only (tests/sdl/shown_window.h).
namespace sdl {
SDL_Window* ShownWindow() { return gScreen.window; }
}  // namespace sdl

void PaintLabel(Surface& out, const Label& label, int32_t ox, int32_t oy, int32_t clipRight, int32_t clipBottom) {
    sdl::PaintLabel(out, label, ox, oy, clipRight, clipBottom);
}

void ShowForm(Form& form, std::function<void()> onUnload) {
    StartVideo();
    sdl::OpenFonts();
    if (gScreen.window) DropWindow();
    gScreen.window = SDL_CreateWindow(form.caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      form.clientW, form.clientH, 0);
    if (!gScreen.window) Fatal(std::string("garonpa: cannot open the window: ") + SDL_GetError());
    SetIcon(gScreen.window, form.icon);
    // Without this SDL backs the window surface with a GL texture. Its
    // Wayland driver has no surface of its own and needs the texture.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string(driver) != "wayland") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!SDL_GetWindowSurface(gScreen.window))
        Fatal(std::string("garonpa: cannot draw into the window: ") + SDL_GetError());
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
            if (int32_t vk = VirtualKey(e.key.keysym)) keys::SetHeld(vk, e.type == SDL_KEYDOWN);
            break;
        case SDL_QUIT:
            gScreen.closing = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) gScreen.closing = true;
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                gScreen.stale = true;
            // A repaint brings back a pane's picture and labels, not what was drawn on it.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) repaint = true;
            break;
        default:
            break;
        }
    }
    if (repaint && gScreen.form) RepaintPanes(*gScreen.form);
    if (gScreen.form) ShowLabels(*gScreen.form);
    if (gScreen.closing && gScreen.form && gScreen.onUnload) {
        gScreen.closing = false;
        // Ends the program; it does not come back.
        std::function<void()> unload = gScreen.onUnload;
        unload();
    }
    Present(false);
}

void RefreshForm(Form& form) {
    RepaintPanes(form);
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
