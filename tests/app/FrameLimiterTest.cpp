#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/FrameLimiter.h"
#include "tests/support/FakeKit.h"

namespace {

// Runs frames that each take `work` ms and returns the clock after each frame's wait.
std::vector<std::uint32_t> runFrames(int frames, std::uint32_t work) {
    std::vector<std::uint32_t> ends;
    for (int i = 0; i < frames; ++i) {
        kit().now += work;
        fpsWait();
        ends.push_back(kit().now);
    }
    return ends;
}

std::vector<std::uint32_t> sinceStart(std::vector<std::uint32_t> times, std::uint32_t start) {
    for (std::uint32_t& t : times) {
        t -= start;
    }
    return times;
}

TEST(FrameLimiter, WaitsEndOnTheDeadlinesOfTheWindow) {
    resetKit();
    fpsInit(60);
    const std::vector<std::uint32_t> ends = runFrames(6, 2);
    EXPECT_EQ(ends, (std::vector<std::uint32_t>{16, 33, 50, 66, 83, 100}));
    EXPECT_EQ(callsTo("WaitMilliseconds").size(), 6u);
}

TEST(FrameLimiter, EveryWindowHoldsSixtyFrames) {
    resetKit();
    fpsInit(60);
    const std::vector<std::uint32_t> ends = runFrames(180, 2);
    EXPECT_EQ(ends[59], 1000u);
    EXPECT_EQ(ends[60], 1016u);
    EXPECT_EQ(ends[119], 2000u);
    EXPECT_EQ(ends[179], 3000u);
}

TEST(FrameLimiter, ReadingExactlyOneSecondInStaysInTheWindow) {
    resetKit();
    fpsInit(60);
    runFrames(60, 0);
    ASSERT_EQ(kit().now, 1000u);
    // The 61st frame reads exactly 1000: same window, deadline 1016.
    kit().calls.clear();
    fpsWait();
    EXPECT_EQ(callsTo("WaitMilliseconds"), (std::vector<KitCall>{{"WaitMilliseconds", {16}, {}}}));
    // Now more than 1000 ms have passed: a new window whose first deadline is already met.
    kit().calls.clear();
    fpsWait();
    EXPECT_TRUE(callsTo("WaitMilliseconds").empty());
}

TEST(FrameLimiter, LateFrameDoesNotWait) {
    resetKit();
    fpsInit(60);
    kit().now = 40;  // past the first two deadlines
    fpsWait();
    fpsWait();
    EXPECT_TRUE(callsTo("WaitMilliseconds").empty());
    fpsWait();  // third deadline, 50
    EXPECT_EQ(kit().now, 50u);
}

TEST(FrameLimiter, CatchesUpAfterAFiveSecondGap) {
    resetKit();
    fpsInit(60);
    kit().now = 5100;
    std::vector<bool> waited;
    for (int i = 0; i < 11; ++i) {
        const std::size_t before = callsTo("WaitMilliseconds").size();
        fpsWait();
        waited.push_back(callsTo("WaitMilliseconds").size() > before);
    }
    // Five frames move the window on to 5000, the fifth as its frame 1; frames 2 to 6 of
    // that window (deadline 100) are due at 100 ms into it; the 7th (deadline 116) waits.
    std::vector<bool> expected(11, false);
    expected[10] = true;
    EXPECT_EQ(waited, expected);
    EXPECT_EQ(kit().now, 5116u);
}

TEST(FrameLimiter, PaceIsTheSameAcrossTheClockWrap) {
    resetKit();
    fpsInit(60);
    const std::vector<std::uint32_t> plain = runFrames(130, 3);

    resetKit();
    const std::uint32_t start = 0xFFFFFF00u;
    kit().now = start;
    fpsInit(60);
    const std::vector<std::uint32_t> wrapped = sinceStart(runFrames(130, 3), start);
    EXPECT_EQ(wrapped, plain);
}

}  // namespace
