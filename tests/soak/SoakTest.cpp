#include <gtest/gtest.h>

#include <cstdio>

#include "app/KeyTracker.h"
#include "platform/Platform.h"
#include "tests/soak/LivePlays.h"
#include "tests/soak/SoakRun.h"
#include "tests/soak/SoakSettings.h"
#include "tests/support/FakeKit.h"

namespace {

// The frames are split into cases that ctest runs side by side, each with a seed of its own.
constexpr int CASES = SOAK_CASES;
constexpr long FRAMES_PER_CASE = SOAK_FRAMES / SOAK_CASES;

class Soak : public ::testing::TestWithParam<int> {};

TEST_P(Soak, RandomInputAcrossManyGamesKeepsTheGameSound) {
    const SoakSettings settings = soakSettings(FRAMES_PER_CASE);
    const auto seed = static_cast<std::uint32_t>(settings.seed + GetParam());
    const std::string replay = "TARVOKIN_SOAK_SEED=" + std::to_string(settings.seed) +
                               " TARVOKIN_SOAK_FRAMES=" + std::to_string(settings.framesPerCase) +
                               " --gtest_filter=Cases/Soak.*/" + std::to_string(GetParam());
    // Both key snapshots up, whatever an earlier test left; then a fresh double.
    resetKit();
    keyUpdate();
    keyUpdate();
    resetKit();
    kit().realRandom = true;
    kit().overrideSeed = true;
    kit().seed = seed;
    SoakRun run(seed, settings.framesPerCase);
    run.attach();

    const int exitCode = WinMain(nullptr, nullptr, nullptr, 0);

    const SceneSequence& s = run.sequence;
    ASSERT_TRUE(run.failure.empty()) << run.failure << "\nseed " << seed << "; replay: " << replay;
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(kit().presents, s.frames);
    EXPECT_EQ(livePlayCount(), 0) << "a play scene outlived WinMain";
    std::printf(
        "seed %u: %ld frames (%ld steered), %ld games (%ld steered), %ld goals, %ld clears, Z in "
        "the frame of a goal %ld times (of a tenth goal %ld)\n",
        seed, s.frames, run.steeredFrames, s.games, run.steeredGames, s.goals, s.clears,
        s.zInGoalFrames, s.zInLastGoalFrames);
    if (settings.framesPerCase >= FRAMES_PER_CASE) {
        // A full run plays many games and meets the rare frames it is there for.
        EXPECT_GT(s.games, 10) << replay;
        EXPECT_GT(s.goals, 0) << replay;
        EXPECT_GT(s.zInGoalFrames, 0) << replay;
        EXPECT_GT(s.clears, 0) << replay;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Soak, ::testing::Range(0, CASES));

}  // namespace
