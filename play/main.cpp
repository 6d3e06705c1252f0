// Start-up: the window's Load event, then the timer drives every cycle.
#include "platform/toolkit.h"
#include "play/m.h"

int main() {
    static M m;
    m.Load();
    ShowForm(m.form, [] { m.Unload(); });
    RunTimer(m.All, [] { m.AllTimer(); });
}
