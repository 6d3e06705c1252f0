// Each item's share of a game step: the catch tests and its flight.
#include "play/m.h"

void M::Evt3(const int16_t&) {}
void M::ArGet(const int16_t&, const int16_t&, const int16_t&, const int16_t&, const int16_t&, const int16_t&,
              const int16_t&, const int16_t&, const int16_t&) {}
void M::ArGet2(const int16_t&, const int16_t&, const int16_t&, const int16_t&, const int16_t&, const int16_t&,
               const int16_t&, const int16_t&, const int16_t&) {}
