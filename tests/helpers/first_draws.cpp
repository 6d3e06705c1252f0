// Prints the first draws of the random source after the reseed the game
// makes at start-up, one a line; a test runs it twice to compare launches.
#include <cstdio>

#include "platform/random.h"

int main() {
    Randomize();
    for (int i = 0; i < 8; ++i) std::printf("%.8f\n", double(Rnd()));
}
