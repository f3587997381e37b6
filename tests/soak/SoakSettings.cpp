/*
 * Reads a run's seed and frame count from the environment, falling back to a fresh random_device
 * draw and the caller's default.
 */
#include "tests/soak/SoakSettings.h"

#include <cstdlib>
#include <random>

namespace {

// A number from the environment, or `fallback` when the variable is not set.
unsigned long long fromEnvironment(const char* name, unsigned long long fallback) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return fallback;
    }
    // Base 0 accepts hex and octal prefixes; text that does not parse gives 0.
    return std::strtoull(value, nullptr, 0);
}

}  // namespace

SoakSettings soakSettings(long defaultFramesPerCase) {
    // Drawn even when the seed variable is set.
    const auto fresh = std::random_device{}();
    return {
        static_cast<std::uint32_t>(fromEnvironment("TARVOKIN_SOAK_SEED", fresh)),
        static_cast<long>(fromEnvironment("TARVOKIN_SOAK_FRAMES",
                                          static_cast<unsigned long long>(defaultFramesPerCase))),
    };
}
