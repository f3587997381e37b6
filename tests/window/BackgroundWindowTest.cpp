// The real program's window in the background, under Xvfb without a window manager: another
// window of the test's own takes the focus, as a click on it would under one. Covered and
// uncovered, or unmapped and mapped again, the paused game shows what it showed; keys held
// across the focus change read as held; and the pause ends on the focus, a close or a quit
// signal.

#include "tests/window/PlayWindow.h"

#include <X11/keysym.h>

#include <thread>
#include <vector>

#include "tests/window/FloorMap.h"
#include "tests/window/PlayView.h"

namespace {

constexpr Milliseconds SCREEN_TIMEOUT = 20s;
// The game has read the focus change when it has presented nothing for this long.
constexpr Milliseconds STILL_FOR = 300ms;
constexpr long FRAMES_AFTER_RETURN = 10;
// The exposures of one uncovering may be read at two looks.
constexpr long REPAINTS_AFTER_EXPOSURE = 2;

enum class Screen { Title, Play };
enum class Exposure { CoveredAndUncovered, UnmappedAndMappedAgain };

class BackgroundWindowTest : public PlayWindowTest {
  protected:
    bool reach(Screen screen) {
        if (screen == Screen::Play) {
            return startPlaying() && restingView().has_value();
        }
        game = startGame();
        window = waitForTitle(*game);
        return window != 0;
    }

    // Gives `other` the focus and waits until the game has stopped presenting.
    bool sendToBackground(Window other) {
        const long left = leaveFor(*game, other);
        const bool still = presents.waitForStill(STILL_FOR, SCREEN_TIMEOUT);
        EXPECT_LE(presents.count(), left + FRAMES_AFTER_LEAVING)
            << "frames while another window has the focus";
        return still && client.focusedWindow() == other;
    }

    bool expose(Exposure how) {
        if (how == Exposure::UnmappedAndMappedAgain) {
            return client.unmap(window) && client.map(window);
        }
        const Window cover = client.createWindowOver(window, "cover");
        return cover != 0 && client.unmap(cover);
    }
};

struct ExposureCase {
    const char* name;
    Screen screen;
    Exposure how;
};

void PrintTo(const ExposureCase& c, std::ostream* out) {
    *out << c.name;
}

class Exposed : public BackgroundWindowTest, public testing::WithParamInterface<ExposureCase> {};

TEST_P(Exposed, WhilePausedShowsTheFrameItShowed) {
    const ExposureCase& c = GetParam();
    ASSERT_TRUE(reach(c.screen));
    ASSERT_TRUE(game->pause());
    const std::optional<StillFrame> shown = readStillFrame(presents, client, window);
    ASSERT_TRUE(shown);
    const Window other = client.createWindow("other");
    ASSERT_NE(other, 0u);
    ASSERT_TRUE(sendToBackground(other));

    ASSERT_TRUE(expose(c.how));
    const bool same = waitUntil(
        [&] { return client.screenshot(window).pixels == shown->shot.pixels; }, SCREEN_TIMEOUT);
    if (!same) {
        keep(shown->shot, "shown");
        keep(client.screenshot(window), "after");
    }
    EXPECT_TRUE(same) << "the window does not show the frame it showed";
    // An exposure is answered once, not with a present at every look at the events.
    const long repainted = presents.count();
    std::this_thread::sleep_for(1s);
    EXPECT_LE(presents.count(), repainted + REPAINTS_AFTER_EXPOSURE) << "presents while paused";
    EXPECT_EQ(client.focusedWindow(), other) << "the game came forward";
    EXPECT_TRUE(game->running());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Exposed,
    testing::Values(
        ExposureCase{"TitleCoveredAndUncovered", Screen::Title, Exposure::CoveredAndUncovered},
        ExposureCase{"TitleUnmappedAndMappedAgain", Screen::Title,
                     Exposure::UnmappedAndMappedAgain},
        ExposureCase{"PlayCoveredAndUncovered", Screen::Play, Exposure::CoveredAndUncovered},
        ExposureCase{"PlayUnmappedAndMappedAgain", Screen::Play, Exposure::UnmappedAndMappedAgain}),
    [](const testing::TestParamInfo<ExposureCase>& info) { return info.param.name; });

struct HeldCase {
    const char* name;
    bool autoRepeat;
    // Pressed in this order; C among them. The server repeats only the last one.
    std::vector<KeySym> keys;
};

void PrintTo(const HeldCase& c, std::ostream* out) {
    *out << c.name;
}

class HeldAcrossFocus : public BackgroundWindowTest,
                        public testing::WithParamInterface<HeldCase> {};

bool showsMap(const Screenshot& shot) {
    return showsMapCorner(shot) && !showsPlayerSquare(shot);
}

TEST_P(HeldAcrossFocus, ReadAsHeldAfterwardsAndAsReleasedOnceReleased) {
    const HeldCase& c = GetParam();
    ASSERT_TRUE(reach(Screen::Play));
    client.setAutoRepeat(c.autoRepeat);
    for (KeySym key : c.keys) {
        client.pressKey(key);
    }
    ASSERT_TRUE(waitUntil([&] { return showsMap(client.screenshot(window)); }, SCREEN_TIMEOUT))
        << "holding C shows no map";
    const Window other = client.createWindow("other");
    ASSERT_NE(other, 0u);
    ASSERT_TRUE(sendToBackground(other));

    client.focus(window);
    ASSERT_TRUE(waitFrames(FRAMES_AFTER_RETURN, SCREEN_TIMEOUT)) << "no frames once back";
    // Every frame since the focus came back has C down.
    const Screenshot back = client.screenshot(window);
    if (!showsMap(back)) {
        keep(back, "back");
    }
    EXPECT_TRUE(showsMap(back)) << "C, held all along, reads as up";

    for (KeySym key : c.keys) {
        client.releaseKey(key);
    }
    EXPECT_TRUE(
        waitUntil([&] { return showsPlayerSquare(client.screenshot(window)); }, SCREEN_TIMEOUT))
        << "C, let go, still reads as held";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeldAcrossFocus,
    testing::Values(HeldCase{"CWithoutAutoRepeat", false, {XK_c}},
                    HeldCase{"CThenAnArrowWithAutoRepeat", true, {XK_c, XK_Right}}),
    [](const testing::TestParamInfo<HeldCase>& info) { return info.param.name; });

class EndsPause : public BackgroundWindowTest, public testing::WithParamInterface<Quit> {};

TEST_P(EndsPause, OnAQuitWithExitCode0) {
    ASSERT_TRUE(reach(Screen::Play));
    const Window other = client.createWindow("other");
    ASSERT_NE(other, 0u);
    ASSERT_TRUE(sendToBackground(other));
    quit(GetParam());
    EXPECT_EQ(game->waitExit(SCREEN_TIMEOUT), 0);
    EXPECT_EQ(game->errorOutput(), "");
}

INSTANTIATE_TEST_SUITE_P(Quits, EndsPause,
                         testing::Values(Quit::CloseWindow, Quit::Sigterm, Quit::Sigint),
                         [](const testing::TestParamInfo<Quit>& info) {
                             return quitName(info.param);
                         });

}  // namespace
