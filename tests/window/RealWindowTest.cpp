// The built program under Xvfb, without a window manager, driven by real X events.

#include "tests/window/GameWindow.h"

#include <X11/keysym.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

using RealWindow = GameWindowTest;

// The screenshot is taken once and judged on three counts: its size must equal GAME_WIDTH by
// GAME_HEIGHT, the title box must hold at least TITLE_DARK_PIXELS dark pixels, and no pixel
// outside that box may be anything but white.
TEST_F(RealWindow, ShowsTheTitleInBlackOnWhiteInA640By512ClientArea) {
    auto game = startGame();
    const Window window = waitForTitle(*game);
    ASSERT_NE(window, 0u);
    // clientSize returns a pair, so the width and the height must both match.
    EXPECT_EQ(client.clientSize(window), std::make_pair(GAME_WIDTH, GAME_HEIGHT));

    const Screenshot shot = client.screenshot(window);
    keep(shot, "title");
    ASSERT_EQ(shot.width, GAME_WIDTH);
    ASSERT_EQ(shot.height, GAME_HEIGHT);
    EXPECT_GE(darkPixelsInTitleBox(shot), TITLE_DARK_PIXELS);
    EXPECT_EQ(nonWhiteOutsideTitleBox(shot), 0);
    EXPECT_TRUE(game->running());
}

TEST_F(RealWindow, WritesItsStartUpReportIntoTheWorkingDirectory) {
    auto game = startGame();
    ASSERT_NE(waitForTitle(*game), 0u);
    // Log.txt is read as soon as the title shows, so the start-up lines must already be written by
    // then; the report must also lack "start failed".
    const std::string report = readFile(work.file("Log.txt"));
    EXPECT_NE(report.find("video driver: x11"), std::string::npos) << report;
    EXPECT_NE(report.find("framebuffer: "), std::string::npos) << report;
    EXPECT_NE(report.find("font: /"), std::string::npos) << report;
    EXPECT_EQ(report.find("start failed"), std::string::npos) << report;
}

TEST_F(RealWindow, RunsWhereTheWorkingDirectoryCannotBeWritten) {
    // A removed working directory takes no file, even from root.
    GameOptions o = options();
    // The directory is made inside a TempDir of its own, so the path exists when the options are
    // handed to GameProcess.
    TempDir gone;
    o.workDir = gone.file("removed");
    std::filesystem::create_directory(o.workDir);
    o.removeWorkDir = true;
    GameProcess game(o);
    ASSERT_NE(waitForTitle(game), 0u);
    EXPECT_TRUE(game.running());
}

// The second copy must end by itself within 20 s with code 1 and exactly one line on standard
// error that mentions "another copy".
TEST_F(RealWindow, ASecondCopyEndsAtOnceWithExitCode1AndTheFirstRunsOn) {
    auto first = startGame();
    const Window window = waitForTitle(*first);
    ASSERT_NE(window, 0u);

    auto second = startGame();
    const std::optional<int> code = second->waitExit(20s);
    ASSERT_TRUE(code.has_value()) << "the second copy is still running";
    EXPECT_EQ(*code, 1);
    const std::string error = second->errorOutput();
    EXPECT_EQ(countLines(error), 1) << error;
    EXPECT_NE(error.find("another copy"), std::string::npos) << error;

    EXPECT_TRUE(first->running());
    EXPECT_TRUE(client.windowExists(window));
    // Looked up without waiting, the caption must still lead to the first copy's window.
    EXPECT_EQ(client.findWindow(GAME_CAPTION, 0ms), window) << "one window only";
}

TEST_F(RealWindow, ACopyThatWasKilledDoesNotBlockTheNext) {
    auto first = startGame();
    ASSERT_NE(waitForTitle(*first), 0u);
    first->signal(SIGKILL);
    // A process ended by a signal is expected to report 128 plus the signal number, so SIGKILL (9)
    // gives 137.
    ASSERT_EQ(first->waitExit(20s), 128 + SIGKILL);

    // SIGKILL cannot be caught, so the killed copy had no chance to clean up, yet the next start
    // must still reach the title.
    auto next = startGame();
    EXPECT_NE(waitForTitle(*next), 0u);
    EXPECT_TRUE(next->running());
}

TEST_F(RealWindow, SigtermEndsItWithExitCode0) {
    auto game = startGame();
    ASSERT_NE(waitForTitle(*game), 0u);
    game->signal(SIGTERM);
    EXPECT_EQ(game->waitExit(20s), 0);
}

TEST_F(RealWindow, ClosingTheWindowEndsItWithExitCode0) {
    auto game = startGame();
    const Window window = waitForTitle(*game);
    ASSERT_NE(window, 0u);
    // The window is only asked to close; the game must end with 0 and write nothing to standard
    // error.
    client.requestClose(window);
    EXPECT_EQ(game->waitExit(20s), 0);
    EXPECT_EQ(game->errorOutput(), "");
}

TEST_F(RealWindow, ZOnTheTitleLeavesIt) {
    auto game = startGame();
    const Window window = waitForTitle(*game);
    ASSERT_NE(window, 0u);
    // The title screenshot is the baseline: any change in the pixels counts as having left the
    // title.
    const Screenshot title = client.screenshot(window);
    // Held until the game has drawn a frame with it down.
    client.pressKey(XK_z);
    const bool left =
        waitUntil([&] { return client.screenshot(window).pixels != title.pixels; }, 20s);
    client.releaseKey(XK_z);
    keep(client.screenshot(window), "after-z");
    EXPECT_TRUE(left) << "the title is still shown";
    EXPECT_TRUE(game->running());
}

TEST_F(RealWindow, PausesWhileAnotherWindowHasTheFocusAndGoesOnWhenItComesBack) {
    auto game = startGame();
    const Window window = waitForTitle(*game);
    ASSERT_NE(window, 0u);
    // presents counts the frames the game has presented; ten more within 20 s show that it is
    // running.
    const long running = presents.count();
    EXPECT_TRUE(waitUntil([&] { return presents.count() >= running + 10; }, 20s))
        << "frames are presented while the window has the focus";

    const Window other = client.createWindow("other");
    ASSERT_NE(other, 0u);
    // The count returned by leaveFor is the baseline: after a second away, at most
    // FRAMES_AFTER_LEAVING more frames may appear.
    const long left = leaveFor(*game, other);
    ASSERT_EQ(client.focusedWindow(), other);
    std::this_thread::sleep_for(1s);
    const long paused = presents.count();
    EXPECT_LE(paused, left + FRAMES_AFTER_LEAVING) << "frames while another window has the focus";

    // Once the focus is back, frames must start again, and a Z press must change the screen as it
    // does on the first visit to the title.
    client.focus(window);
    EXPECT_TRUE(waitUntil([&] { return presents.count() >= paused + 10; }, 20s))
        << "frames again once the focus is back";
    const Screenshot title = client.screenshot(window);
    client.pressKey(XK_z);
    EXPECT_TRUE(waitUntil([&] { return client.screenshot(window).pixels != title.pixels; }, 20s))
        << "Z reaches the game again";
    client.releaseKey(XK_z);
}

TEST_F(RealWindow, EndsOnRequestWhilePaused) {
    auto game = startGame();
    const Window window = waitForTitle(*game);
    ASSERT_NE(window, 0u);
    const Window other = client.createWindow("other");
    ASSERT_NE(other, 0u);
    const long left = leaveFor(*game, other);
    // A Z meant for the other window never reaches the game.
    client.tapKey(XK_z);
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(showsTitle(client.screenshot(window)));
    EXPECT_LE(presents.count(), left + FRAMES_AFTER_LEAVING) << "not paused";

    client.requestClose(window);
    EXPECT_EQ(game->waitExit(20s), 0);
}

TEST_F(RealWindow, SigtermEndsItWhilePaused) {
    auto game = startGame();
    ASSERT_NE(waitForTitle(*game), 0u);
    const Window other = client.createWindow("other");
    ASSERT_NE(other, 0u);
    const long left = leaveFor(*game, other);
    std::this_thread::sleep_for(300ms);
    EXPECT_LE(presents.count(), left + FRAMES_AFTER_LEAVING) << "not paused";
    game->signal(SIGTERM);
    EXPECT_EQ(game->waitExit(20s), 0);
}

TEST_F(RealWindow, LosingTheDisplayEndsItWithExitCodeMinus1AndOneLine) {
    auto game = startGame();
    ASSERT_NE(waitForTitle(*game), 0u);
    // Counting stops and the test's own connection closes before the server ends, so only the game
    // is left to lose its display.
    presents.stop();
    client.close();
    server.stop();
    const std::optional<int> code = game->waitExit(20s);
    ASSERT_TRUE(code.has_value());
    // 255 is -1 as an 8-bit exit status.
    EXPECT_EQ(*code, 255);
    const std::string error = game->errorOutput();
    EXPECT_EQ(countLines(error), 1) << error;
}

// fontconfig is pointed at the DejaVu directory alone, with its cache in the working directory.
// The game must exit with 1 and no window, write one line naming the font package, and note "start
// failed" in its report.
TEST_F(RealWindow, WithoutAJapaneseFontItEndsWithExitCode1NamingThePackage) {
    // A fontconfig that knows Latin faces only (fonts-dejavu-core, installed for the tests).
    std::ofstream(work.file("fonts.conf"))
        << "<?xml version=\"1.0\"?>\n<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir>"
        << "<cachedir>" << work.path() << "</cachedir></fontconfig>\n";
    GameOptions o = options();
    o.extraEnvironment.emplace_back("FONTCONFIG_FILE", work.file("fonts.conf"));
    GameProcess game(o);
    ASSERT_EQ(game.waitExit(20s), 1);
    const std::string error = game.errorOutput();
    EXPECT_EQ(countLines(error), 1) << error;
    EXPECT_NE(error.find("fonts-ipafont-gothic"), std::string::npos) << error;
    EXPECT_EQ(client.findWindow(GAME_CAPTION, 0ms), 0u);
    EXPECT_NE(readFile(work.file("Log.txt")).find("start failed"), std::string::npos);
}

// A plain TEST without the fixture, so this run has neither a server nor a client. The options set
// only the program and two temporary directories, and the single error line must mention DISPLAY.
TEST(NoDisplay, EndsWithExitCode1AndItsReasonOnOneLine) {
    TempDir work;
    TempDir runtime;
    GameOptions o;
    o.program = TARVOKIN_PROGRAM;
    o.workDir = work.path();
    o.runtimeDir = runtime.path();
    GameProcess game(o);
    ASSERT_EQ(game.waitExit(20s), 1);
    const std::string error = game.errorOutput();
    EXPECT_EQ(countLines(error), 1) << error;
    EXPECT_NE(error.find("DISPLAY"), std::string::npos) << error;
}

}  // namespace
