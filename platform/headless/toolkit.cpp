// Windows that exist only as data: message processing runs the test's hook
// and a requested close, and "presenting" composes the screen on demand.
#include "platform/headless/state.h"
#include "platform/toolkit.h"

#include <stdexcept>

void ShowForm(Form& form, std::function<void()> onUnload) {
    auto& s = headless::State();
    s.form = &form;
    s.onUnload = std::move(onUnload);
}

void DoEvents() {
    auto& s = headless::State();
    ++s.pumps;
    if (s.pumpLimit > 0 && s.pumps > s.pumpLimit) throw std::runtime_error("the loop did not end");
    // The hook runs before the form is composed and the close is looked at, so what it changes or
    // requests takes effect within this same call.
    if (s.pump) s.pump();
    if (s.form) ShowLabels(*s.form);
    if (s.form && s.composeOnPump) s.screen = Compose(*s.form);
    if (s.closeRequested && s.onUnload) {
        // Cleared before the handler runs, so a handler that pumps messages itself is not entered
        // again for the same request. Without a handler the request stays pending.
        s.closeRequested = false;
        s.onUnload();
    }
}

void PaintLabel(Surface& out, const Label& label, int32_t ox, int32_t oy, int32_t clipRight, int32_t clipBottom) {
    auto& s = headless::State();
    if (s.labelPainter) s.labelPainter(out, label, ox, oy, clipRight, clipBottom);
}

void RefreshForm(Form& form) {
    RepaintPanes(form);
    headless::State().screen = Compose(form);
}

void UnloadForm(Form& form) {
    auto& s = headless::State();
    if (s.form == &form) s.form = nullptr;
}

// Never returns normally: only an exception, such as EndProgram's or the pump limit's, leaves the
// loop. The clock moves on even while the timer is disabled, and an interval of 0 or less counts
// as 1 ms.
void RunTimer(Timer& timer, const std::function<void()>& onTimer) {
    for (;;) {
        DoEvents();
        headless::State().clock += uint32_t(timer.interval > 0 ? timer.interval : 1);
        if (timer.enabled) onTimer();
    }
}

void EndProgram() { throw ProgramEnded{}; }
