// The players' step: keys, walking, jumps, the animation and speed level.
#include "play/m.h"

void M::Evt2() {}
