// The real program under faults: asked to end in the middle of a step, pointed at a display that
// refuses it, left without the focus for seconds during a step, and sent key events faster than
// it draws frames.

#include "tests/window/PlayWindow.h"

#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <vector>

#include "tests/window/PlayView.h"
#include "tests/window/ViewScroll.h"

namespace {

const auto QUITS = testing::Values(Quit::CloseWindow, Quit::Sigterm, Quit::Sigint);

std::string quitTestName(const testing::TestParamInfo<Quit>& info) {
    return quitName(info.param);
}

class QuitMidStep : public PlayWindowTest, public testing::WithParamInterface<Quit> {};

TEST_P(QuitMidStep, EndsItWithExitCode0) {
    ASSERT_TRUE(startPlaying());
    const std::optional<Screenshot> rest = restingView();
    ASSERT_TRUE(rest);
    const std::optional<Screenshot> moving = beginStep(step, *rest, [&] { quit(GetParam()); });
    ASSERT_TRUE(moving) << "the step does not begin";
    expectStepUnderWay(*rest, *moving);
    EXPECT_EQ(game->waitExit(20s), 0);
    EXPECT_EQ(game->errorOutput(), "");
}

INSTANTIATE_TEST_SUITE_P(Quits, QuitMidStep, QUITS, quitTestName);

// Displays that the program cannot use although DISPLAY names them: no server, a server that
// admits no one without its cookie, and screens of depths that give a window no framebuffer.
struct Refusal {
    enum Server { NONE, NEEDS_A_COOKIE, OF_DEPTH } server;
    const char* name;
    const char* screen;  // OF_DEPTH: Xvfb's -screen 0
    const char* cause;   // what the line says after the display's name
};

void PrintTo(const Refusal& refusal, std::ostream* out) {
    *out << refusal.name;
}

const Refusal REFUSALS[] = {
    {Refusal::NONE, "NoServer", "", ""},
    {Refusal::NEEDS_A_COOKIE, "NotAuthorised", "", ""},
    {Refusal::OF_DEPTH, "EightBitScreen", "1024x768x8",
     " is 8 bits deep; the window needs one 15, 16 or 24 bits deep"},
    {Refusal::OF_DEPTH, "ThirtyBitScreen", "1024x768x30",
     " is 30 bits deep; the window needs one 15, 16 or 24 bits deep"},
};

bool listensAt(const std::string& unixSocket) {
    std::ifstream sockets("/proc/net/unix");
    std::string line;
    while (std::getline(sockets, line)) {
        if (line.size() >= unixSocket.size() &&
            line.compare(line.size() - unixSocket.size(), unixSocket.size(), unixSocket) == 0) {
            return true;
        }
    }
    return false;
}

// A display number far above those that test servers take, with no server behind it.
std::string unusedDisplay() {
    for (int number = 6000; number < 7000; ++number) {
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        if (!std::filesystem::exists(socket) && !listensAt(socket) &&
            !std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock")) {
            return ":" + std::to_string(number);
        }
    }
    return "";
}

// An authority file with one random MIT-MAGIC-COOKIE-1 for any display: a server given it
// admits only clients that present the cookie.
void writeCookieFile(const std::string& path) {
    static const std::string NAME = "MIT-MAGIC-COOKIE-1";
    constexpr unsigned char ANY_FAMILY[] = {0xFF, 0xFF};
    constexpr int COOKIE_BYTES = 16;
    std::ofstream out(path, std::ios::binary);
    const auto field = [&](const std::string& bytes) {
        out.put(static_cast<char>(bytes.size() >> 8)).put(static_cast<char>(bytes.size() & 0xFF));
        out << bytes;
    };
    out.write(reinterpret_cast<const char*>(ANY_FAMILY), sizeof ANY_FAMILY);
    field("");  // any address
    field("");  // any display number
    field(NAME);
    std::random_device random;
    std::string cookie;
    for (int i = 0; i < COOKIE_BYTES; ++i) {
        cookie += static_cast<char>(random() & 0xFF);
    }
    field(cookie);
}

class RefusedDisplay : public testing::TestWithParam<Refusal> {
  protected:
    // The DISPLAY of the case; empty after a failure.
    std::string refusingDisplay() {
        std::vector<std::string> arguments;
        switch (GetParam().server) {
            case Refusal::NONE:
                return unusedDisplay();
            case Refusal::NEEDS_A_COOKIE:
                writeCookieFile(work.file("cookie"));
                arguments = {"-auth", work.file("cookie")};
                break;
            case Refusal::OF_DEPTH:
                arguments = {"-screen", "0", GetParam().screen};
                break;
        }
        std::string error;
        if (!server.start(error, arguments)) {
            ADD_FAILURE() << error;
            return "";
        }
        return server.display();
    }

    TempDir work;
    TempDir runtime;
    Xvfb server;
};

TEST_P(RefusedDisplay, ExitsWith1AndALineNamingIt) {
    const std::string display = refusingDisplay();
    ASSERT_FALSE(display.empty());
    GameOptions o;
    o.program = TARVOKIN_PROGRAM;
    o.display = display;
    o.workDir = work.path();
    o.runtimeDir = runtime.path();
    o.extraEnvironment.emplace_back("XAUTHORITY", work.file("no-cookies"));
    GameProcess game(o);
    ASSERT_EQ(game.waitExit(20s), 1);
    const std::string error = game.errorOutput();
    EXPECT_EQ(countLines(error), 1) << error;
    EXPECT_NE(error.find("display " + display + GetParam().cause), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Refusals, RefusedDisplay, testing::ValuesIn(REFUSALS),
                         [](const testing::TestParamInfo<Refusal>& info) {
                             return info.param.name;
                         });

using FocusFault = PlayWindowTest;

double framesPerSecond(long frames, std::chrono::steady_clock::duration span) {
    return static_cast<double>(frames) / std::chrono::duration<double>(span).count();
}

TEST_F(FocusFault, ThreeSecondsAwayHoldAStepThenItCatchesUp) {
    ASSERT_TRUE(startPlaying());
    const std::optional<Screenshot> rest = restingView();
    ASSERT_TRUE(rest);
    const Window other = client.createWindow("other");
    ASSERT_NE(other, 0u);
    const auto leftAt = std::chrono::steady_clock::now();
    long left = 0;
    ASSERT_TRUE(beginStepAndLeave(step, *rest, other, left)) << "the step does not begin";

    std::this_thread::sleep_until(leftAt + 3s);
    const std::optional<StillFrame> paused = readStillFrame(presents, client, window);
    ASSERT_TRUE(paused);
    EXPECT_LE(paused->presents, left + FRAMES_AFTER_LEAVING)
        << "frames while another window has the focus";
    expectStepUnderWay(*rest, paused->shot);

    client.focus(window);
    const auto back = std::chrono::steady_clock::now();
    const long framesBack = presents.count();
    std::this_thread::sleep_until(back + 250ms);
    const long burst = presents.count() - framesBack;
    // The catch-up is over within a second; then the pace is measured over three.
    std::this_thread::sleep_until(back + 2s);
    const long framesFrom = presents.count();
    const auto from = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(3s);
    const double pace =
        framesPerSecond(presents.count() - framesFrom, std::chrono::steady_clock::now() - from);
    std::printf(
        "back after 3 s without the focus: %ld frames in the first 250 ms (15 at the steady "
        "pace), then %.1f frames a second\n",
        burst, pace);
    // Bounds that a busy machine cannot break: neither a crawl nor a game that runs flat out
    // (hundreds of frames a second) after the catch-up. The limiter's own arithmetic is tested
    // under the test double.
    EXPECT_GE(pace, 30.0);
    EXPECT_LE(pace, 90.0);

    const std::optional<FloorMap> after = readMap();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->playerX, map.playerX + step.dx) << "the step did not go on";
    EXPECT_EQ(after->playerY, map.playerY + step.dy) << "the step did not go on";
}

// A hundred presses of the keys that the game reads, and of one that it does not, in turn.
std::vector<KeySym> hundredPresses() {
    static const KeySym KEYS[] = {XK_z, XK_x, XK_c, XK_Up, XK_Right, XK_Left, XK_Down, XK_q};
    std::vector<KeySym> presses;
    for (int i = 0; i < 100; ++i) {
        presses.push_back(KEYS[i % std::size(KEYS)]);
    }
    return presses;
}

using KeyBurst = PlayWindowTest;

TEST_F(KeyBurst, AHundredPressesWithinOneFrameLeaveTheGameRunning) {
    ASSERT_TRUE(startPlaying());
    client.tapKeysAtOnce(hundredPresses());
    EXPECT_TRUE(waitFrames(60, 20s)) << "no frames after the burst";
    ASSERT_TRUE(game->running()) << game->errorOutput();
    const Screenshot shot = client.screenshot(window);
    EXPECT_TRUE(showsTitle(shot) || showsPlayerSquare(shot)) << "neither the title nor the game";
    client.requestClose(window);
    EXPECT_EQ(game->waitExit(20s), 0);
}

class QuitAfterKeyBurst : public PlayWindowTest, public testing::WithParamInterface<Quit> {};

TEST_P(QuitAfterKeyBurst, IsNotLost) {
    ASSERT_TRUE(startPlaying());
    client.tapKeysAtOnce(hundredPresses());
    quit(GetParam());
    EXPECT_EQ(game->waitExit(20s), 0);
    EXPECT_EQ(game->errorOutput(), "");
}

INSTANTIATE_TEST_SUITE_P(Quits, QuitAfterKeyBurst, QUITS, quitTestName);

}  // namespace
