#include "tests/window/GameWindow.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

bool inTitleBox(int x, int y) {
    return x >= TITLE_LEFT && x < TITLE_RIGHT && y >= TITLE_TOP && y < TITLE_BOTTOM;
}

bool isDark(std::uint32_t pixel) {
    return ((pixel >> 16) & 0xFF) < 0x40 && ((pixel >> 8) & 0xFF) < 0x40 && (pixel & 0xFF) < 0x40;
}

int darkPixelsInTitleBox(const Screenshot& shot) {
    int dark = 0;
    for (int y = TITLE_TOP; y < TITLE_BOTTOM && y < shot.height; ++y) {
        for (int x = TITLE_LEFT; x < TITLE_RIGHT && x < shot.width; ++x) {
            dark += isDark(shot.at(x, y)) ? 1 : 0;
        }
    }
    return dark;
}

int nonWhiteOutsideTitleBox(const Screenshot& shot) {
    int count = 0;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            count += !inTitleBox(x, y) && shot.at(x, y) != WHITE ? 1 : 0;
        }
    }
    return count;
}

// Not just dark pixels in the box: before the program's first frame the window shows the
// server's root pattern, which is half black.
bool showsTitle(const Screenshot& shot) {
    return shot.width == GAME_WIDTH && shot.height == GAME_HEIGHT &&
           darkPixelsInTitleBox(shot) >= TITLE_DARK_PIXELS && nonWhiteOutsideTitleBox(shot) == 0;
}

int countLines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

void GameWindowTest::SetUp() {
    std::string error;
    ASSERT_TRUE(server.start(error)) << error;
    ASSERT_TRUE(client.open(server.display(), error)) << error;
    ASSERT_TRUE(presents.start(server.display(), error)) << error;
    // As a session's runtime directory is: the user's own, closed to others.
    std::filesystem::create_directory(runtime.file("run"));
    chmod(runtime.file("run").c_str(), 0700);
}

GameOptions GameWindowTest::options() const {
    GameOptions o;
    o.program = TARVOKIN_PROGRAM;
    o.display = server.display();
    o.workDir = work.path();
    o.runtimeDir = runtime.file("run");
    return o;
}

Window GameWindowTest::waitForTitle(GameProcess& game) {
    const Window window = client.findWindow(GAME_CAPTION, 20s);
    if (window == 0) {
        ADD_FAILURE() << "no window named " << GAME_CAPTION << "; stderr: " << game.errorOutput();
        return 0;
    }
    if (!waitUntil([&] { return showsTitle(client.screenshot(window)); }, 20s)) {
        keep(client.screenshot(window), "no-title");
        ADD_FAILURE() << "the title never appeared";
    }
    return window;
}

// The game reads its events between any two frames, and draws none once it has read that the
// focus went. Until then it may finish the frame it is in, and the server may not yet have
// carried out the one before (each present waits for the server, so no more than one is ever
// under way).
long GameWindowTest::leaveFor(GameProcess& game, Window other) {
    client.focus(other);
    const long from = presents.count();
    game.resume();
    return from;
}

void GameWindowTest::keep(const Screenshot& shot, const std::string& what) {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    // One file per case and screen depth, since ctest runs them side by side.
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    std::replace(name.begin(), name.end(), '/', '-');
    if (const char* depth = std::getenv("TARVOKIN_XVFB_DEPTH")) {
        name += std::string("-depth") + depth;
    }
    std::filesystem::create_directories(TARVOKIN_SCREENSHOTS);
    shot.savePpm(std::string(TARVOKIN_SCREENSHOTS) + "/" + name + "-" + what + ".ppm");
}
