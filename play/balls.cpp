// The balls' step: bounces on their owners, flight, walls and the way out.
#include "play/m.h"

bool M::BoxTest(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) { return false; }
void M::Blo(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {}
void M::Blo2(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {}
void M::Evt4() {}
