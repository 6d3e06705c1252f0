// One DoEvents of the real window showing a match screen: compose, labels,
// and the copy into the window surface and its update when the frame changed. Needs a display
// (run it under xvfb-run, or with SDL_VIDEODRIVER=dummy for the software path).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/files.h"
#include "platform/toolkit.h"
#include "play/m.h"
#include "tests/app_path.h"

namespace {

bool HaveDisplay() {
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* s = std::getenv(v); s && *s) return true;
    return false;
}

// The window as during a match: title and splash panes hidden, every label up.
M& MatchWindow() {
    static std::unique_ptr<M> m;
    if (!m) {
        SetAppPath(GAME_DIR);
        m = std::make_unique<M>();
        m->Load();
        ShowForm(m->form, [] { std::exit(0); });
        m->Main[4].visible = false;
        m->Main[3].visible = false;
        m->P1S.text = M::CountText(12, 3, 45, 6);
        m->P2S.text = M::CountText(7, 8, 9, 10);
    }
    return *m;
}

void BM_PresentChangedFrame(benchmark::State& state) {
    if (!HaveDisplay()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    M& m = MatchWindow();
    // What shows it: the video driver, and the window surface's own path
    // unless a texture stands behind it.
    const char* accel = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    state.SetLabel(std::string(SDL_GetCurrentVideoDriver()) + " window surface" +
                   (accel && accel[0] == '0' ? "" : " (texture)"));
    uint32_t colour = 0;
    for (auto _ : state) {
        // As a game step does: the playfield differs from the frame shown.
        m.Main[0].Dc()->at(200, 100) = Rgb(uint8_t(colour++), 0, 0);
        DoEvents();
    }
}
BENCHMARK(BM_PresentChangedFrame)->Unit(benchmark::kMicrosecond);

void BM_PumpUnchangedFrame(benchmark::State& state) {
    if (!HaveDisplay()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    MatchWindow();
    DoEvents();
    for (auto _ : state) DoEvents();
}
BENCHMARK(BM_PumpUnchangedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
