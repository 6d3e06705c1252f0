// Temporary real backend: a clock and silence, replaced by the SDL2 backend.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/clock.h"
#include "platform/sound.h"
#include "platform/toolkit.h"

uint32_t timeGetTime() {
    using namespace std::chrono;
    // The cast keeps the low 32 bits, so the value wraps to 0 after 4294967296 ms; callers should
    // compare readings by unsigned difference.
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
int32_t WallSecond() {
    std::time_t t = std::time(nullptr);
    return std::localtime(&t)->tm_sec;
}
// Returns at once even for a synchronous effect, so no time passes here.
int32_t sndPlaySoundA(const char*, uint32_t) { return 0; }
int32_t mciSendStringA(const char*, char*, uint32_t, void*) { return 0; }
void ShowForm(Form&, std::function<void()>) {}
void DoEvents() {}
void RefreshForm(Form&) {}
void UnloadForm(Form&) {}
// Calls onTimer back to back without reading the timer; only an exception or the end of the
// process stops it.
void RunTimer(Timer&, const std::function<void()>& onTimer) { for (;;) onTimer(); }
void EndProgram() { std::exit(0); }
void Fatal(const std::string& why) { std::fprintf(stderr, "%s\n", why.c_str()); std::exit(2); }
