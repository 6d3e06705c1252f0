// One frame of a match, built in the back buffer and copied to the playfield.
#include "play/m.h"

void M::Evt1() {}
