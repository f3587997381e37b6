/*
 * Runs the whole game through WinMain on the fake platform, once for each of three seeds, with a
 * TestBot choosing keys after every frame and ending the run by making processMessage return -1.
 * The test then checks four things: the clear screen appeared, the title came back afterwards, the
 * first game's counter fell from 10 to 0 one step at a time, and no play frame lacked the player
 * square.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "app/KeyTracker.h"
#include "platform/Platform.h"
#include "tests/scenes/TestBot.h"
#include "tests/support/FakeKit.h"

namespace {

class WholeGame : public ::testing::TestWithParam<unsigned> {};

TEST_P(WholeGame, TenGoalsLeadToTheClearScreenAndZBackToTheTitle) {
    // Both key snapshots up, whatever an earlier test left; then a fresh double.
    resetKit();
    keyUpdate();
    keyUpdate();
    resetKit();
    kit().overrideSeed = true;
    kit().seed = GetParam();
    kit().realRandom = true;
    TestBot bot;
    kit().processMessage = [&bot](int) { return bot.afterFrame() ? 0 : -1; };

    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);

    EXPECT_TRUE(bot.sawClear) << "after " << bot.frames << " frames and " << bot.gamesStarted
                              << " games";
    EXPECT_TRUE(bot.backOnTitle);
    EXPECT_EQ(bot.countersOfLastGame, (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(bot.playFramesWithoutPlayerSquare, 0);
    std::printf("seed %u: %d frames, %d games\n", GetParam(), bot.frames, bot.gamesStarted);
}

INSTANTIATE_TEST_SUITE_P(Seeds, WholeGame, ::testing::Values(1u, 6u, 23u),
                         ::testing::PrintToStringParamName());

}  // namespace
