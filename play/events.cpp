// The event clock of a two-player match and the levels of a one-player match.
#include "play/m.h"

void M::Evt5() {}
void M::Evt6() {}
void M::Evt7() {}
