// The end of a match: last frame, wipe, tally, banners, record, reset.
#include "play/m.h"

void M::EndOfMatch() {}
void M::Tally() {}
void M::Banners() {}
void M::Syukei() {}
