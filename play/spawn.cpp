// A new kind and flight for one item, from the corner of its kind.
#include <cmath>

#include "platform/random.h"
#include "play/m.h"
#include "play/round.h"

void M::MONONE(const int16_t& I) {
    const size_t i = size_t(I);
    // Three draws in this order; the sums are formed in double precision.
    ItemVx[i] = int16_t(RoundEven(10.0 * double(Rnd()) + 1.0));
    ItemY[i] = 22;
    ItemX[i] = 10;
    ItemVy[i] = int16_t(RoundEven(8.0 * double(Rnd()) + 4.0));
    int16_t roll = int16_t(std::floor(5.0 * double(Rnd())));
    ItemKind[i] = roll;
    // Two rolls in five are dung, thrown from the right corner.
    if (roll == 0 || roll == 4) {
        ItemX[i] = 385;
        ItemKind[i] = 0;
        ItemVx[i] = int16_t(-ItemVx[i]);
    }
    // The only-dung and only-gold events change the kind, never the flight.
    if (EvtNo == 3) ItemKind[i] = 0;
    if (EvtNo == 4) ItemKind[i] = 3;
}
