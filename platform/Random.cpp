// The kit's random numbers: one MT19937 sequence for the whole program.

#include <random>

#include "platform/Platform.h"
#include "platform/RandomUpTo.h"

namespace {

// Built on first use, so no global object's constructor runs; std::mt19937's own seed until
// SeedRandom.
std::mt19937& generator() {
    static std::mt19937 sequence;
    return sequence;
}

}  // namespace

int SeedRandom(int seed) {
    generator().seed(static_cast<std::uint32_t>(seed));
    return 0;
}

int GetRandomUpTo(int n) {
    return randomUpTo(generator(), n);
}
