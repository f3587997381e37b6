#pragma once

#include <cstdint>
#include <random>

// A uniform integer from 0 to n inclusive: the high 32 bits of one 32-bit output times n + 1.
// Shared by the SDL layer and the test double so both give the same sequence for a seed.
inline int randomUpTo(std::mt19937& generator, int n) {
    const std::uint64_t output = generator();
    const std::uint64_t range = static_cast<std::uint64_t>(static_cast<std::uint32_t>(n)) + 1;
    return static_cast<int>((output * range) >> 32);
}
