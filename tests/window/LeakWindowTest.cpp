// In the sanitizer build: the real program, started under Xvfb, played and ended, leaks nothing
// of its own. LeakSanitizer checks at exit and turns a leak into exit code LEAK_EXIT_CODE;
// what SDL and the system libraries keep is suppressed in lsan.supp.

#include "tests/window/PlayWindow.h"

#include <cstdlib>
#include <string>

namespace {

// Leak checking on, whatever the environment says, keeping its other sanitizer options.
std::pair<std::string, std::string> leakCheckingOn() {
    const char* inherited = std::getenv("ASAN_OPTIONS");
    const std::string options = inherited != nullptr ? inherited : "";
    return {"ASAN_OPTIONS", options + (options.empty() ? "" : ":") + "detect_leaks=1"};
}

TEST(LeakCheck, ALeakInAProgramStartedAsTheGameIsEndsItWithTheLeakExitCode) {
    TempDir work;
    GameOptions o;
    o.program = TARVOKIN_LEAK_ON_PURPOSE;
    o.workDir = work.path();
    o.extraEnvironment.push_back(leakCheckingOn());
    GameProcess leaky(o);
    EXPECT_EQ(leaky.waitExit(30s), LEAK_EXIT_CODE);
    EXPECT_NE(leaky.errorOutput().find("LeakSanitizer: detected memory leaks"), std::string::npos)
        << leaky.errorOutput();
}

class LeakFreeGame : public PlayWindowTest, public testing::WithParamInterface<Quit> {};

TEST_P(LeakFreeGame, StartedPlayedAndEndedLeaksNothingOfItsOwn) {
    GameOptions o = options();
    o.extraEnvironment.push_back(leakCheckingOn());
    ASSERT_TRUE(startPlaying(o));
    // A step, the map, back to the title and into another game: every scene, and text drawn
    // and cached.
    const std::optional<Screenshot> rest = restingView();
    ASSERT_TRUE(rest);
    ASSERT_TRUE(beginStep(step, *rest, [] {}));
    ASSERT_TRUE(readMap());
    ASSERT_TRUE(newGame());
    quit(GetParam());
    const std::optional<int> code = game->waitExit(30s);
    ASSERT_TRUE(code) << "still running";
    EXPECT_EQ(*code, 0) << game->errorOutput();
    EXPECT_EQ(game->errorOutput().find("LeakSanitizer"), std::string::npos) << game->errorOutput();
}

INSTANTIATE_TEST_SUITE_P(Quits, LeakFreeGame, testing::Values(Quit::CloseWindow, Quit::Sigterm),
                         [](const testing::TestParamInfo<Quit>& info) {
                             return quitName(info.param);
                         });

}  // namespace
