#include <gtest/gtest.h>
#include <time.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/Clock.h"
#include "platform/Platform.h"

namespace {

using std::chrono::steady_clock;

// A reading of m is taken within [kitMillisecondStart(m), kitMillisecondStart(m + 1)): the
// instants that waits end on are those at which the readings turn.
TEST(KitClock, ReadingsLieWithinTheirMillisecond) {
    for (int sample = 0; sample < 200; ++sample) {
        const std::uint64_t before = kitMilliseconds();
        const steady_clock::time_point now = steady_clock::now();
        const std::uint64_t after = kitMilliseconds();
        EXPECT_LE(kitMillisecondStart(before), now) << "sample " << sample;
        EXPECT_LT(now, kitMillisecondStart(after + 1)) << "sample " << sample;
        std::this_thread::sleep_for(std::chrono::microseconds(37 * (sample % 7)));
    }
}

TEST(KitClock, ReadsTheCountFromTheInstantItBegins) {
    for (std::uint64_t ahead : {1u, 2u, 5u}) {
        const std::uint64_t target = kitMilliseconds() + ahead;
        std::this_thread::sleep_until(kitMillisecondStart(target));
        EXPECT_GE(kitMilliseconds(), target) << ahead << " ms ahead";
    }
}

TEST(KitClock, GetMillisecondsIsTheLowHalfOfTheCount) {
    const auto before = static_cast<std::uint32_t>(kitMilliseconds());
    const auto reading = static_cast<std::uint32_t>(GetMilliseconds(0));
    const auto after = static_cast<std::uint32_t>(kitMilliseconds());
    EXPECT_LE(reading - before, after - before);
}

std::uint32_t monotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                                      static_cast<std::uint64_t>(now.tv_nsec) / 1000000u);
}

// The clock runs from the system's origin, not from the process's first reading, which would
// seed every run's floors alike.
TEST(KitClock, ReadsTheSystemsMonotonicClockInMilliseconds) {
    for (int sample = 0; sample < 50; ++sample) {
        const std::uint32_t before = monotonicMilliseconds();
        const auto reading = static_cast<std::uint32_t>(GetMilliseconds(0));
        const std::uint32_t after = monotonicMilliseconds();
        // Differences modulo 2^32, as across the wrap.
        EXPECT_LE(reading - before, after - before)
            << "sample " << sample << ": " << before << " <= " << reading << " <= " << after;
        std::this_thread::sleep_for(std::chrono::microseconds(211 * (sample % 5)));
    }
}

}  // namespace
