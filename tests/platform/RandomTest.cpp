/*
 * Checks that SeedRandom and GetRandomUpTo follow std::mt19937: each draw is the generator's
 * 32-bit output times n + 1, keeping the high 32 bits, so it lies in 0 to n.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "platform/Platform.h"

namespace {

// std::mt19937 seeded with 5489 gives these as its first and its 10,000th output.
constexpr std::uint64_t FIRST_OUTPUT = 3499211612u;
constexpr std::uint64_t TEN_THOUSANDTH_OUTPUT = 4123659995u;

struct Scaling {
    int n;
    int first;          // (FIRST_OUTPUT * (n + 1)) >> 32
    int tenThousandth;  // (TEN_THOUSANDTH_OUTPUT * (n + 1)) >> 32
};

class RandomScaling : public testing::TestWithParam<Scaling> {};

TEST_P(RandomScaling, TakesTheHighHalfOfOutputTimesNPlusOne) {
    const Scaling c = GetParam();
    SeedRandom(5489);
    EXPECT_EQ(GetRandomUpTo(c.n), c.first);
    // Draws 2 through 9,999, so the next call takes the 10,000th output.
    for (int i = 2; i < 10000; ++i) {
        GetRandomUpTo(c.n);
    }
    EXPECT_EQ(GetRandomUpTo(c.n), c.tenThousandth);
}

// For n = 6, 3499211612 × 7 = 24494481284, which shifted right by 32 is 5. For n = 0 the product
// stays below 2^32, so the result is 0.
INSTANTIATE_TEST_SUITE_P(KnownOutputs, RandomScaling,
                         testing::Values(Scaling{0, 0, 0}, Scaling{1, 1, 1}, Scaling{6, 5, 6},
                                         Scaling{9, 8, 9}, Scaling{99, 81, 96},
                                         Scaling{2147483647, 1749605806, 2061829997}));

TEST(Random, AResultNeverLeavesZeroToN) {
    SeedRandom(12345);
    for (int n : {0, 1, 2, 5, 49, 1000}) {
        for (int i = 0; i < 2000; ++i) {
            const int r = GetRandomUpTo(n);
            ASSERT_GE(r, 0);
            ASSERT_LE(r, n);
        }
    }
}

TEST(Random, FollowsStdMt19937ForANegativeSeedAsItsUnsignedValue) {
    // The game seeds with the millisecond clock, which may read as a negative int.
    std::mt19937 reference(static_cast<std::uint32_t>(-1000));
    SeedRandom(-1000);
    for (int i = 0; i < 100; ++i) {
        const std::uint64_t output = reference();
        // The same scaling as GetRandomUpTo(99): output × 100, high 32 bits.
        ASSERT_EQ(GetRandomUpTo(99), static_cast<int>((output * 100) >> 32)) << "draw " << i;
    }
}

TEST(Random, ReseedingStartsTheSequenceAgain) {
    SeedRandom(42);
    const int a = GetRandomUpTo(1000000);
    const int b = GetRandomUpTo(1000000);
    SeedRandom(42);
    EXPECT_EQ(GetRandomUpTo(1000000), a);
    EXPECT_EQ(GetRandomUpTo(1000000), b);
}

}  // namespace
