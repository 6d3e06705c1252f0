// The match loop: a game step whenever more than 8 ms have passed.
#include "play/m.h"

void M::Gamest() {
    // Filled in with the match loop.
    EndOfMatch();
}
