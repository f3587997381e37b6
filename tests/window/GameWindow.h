#pragma once

// The fixture of tests that run the built program under Xvfb: a private server, a client
// connected to it, the count of presents, a working directory and a lock directory of the
// test's own, and what the title screen looks like. Derive a test's fixture from GameWindowTest.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "xdriver/XSession.h"

constexpr char GAME_CAPTION[] = "Tarvokin";
constexpr int GAME_WIDTH = 640;
constexpr int GAME_HEIGHT = 512;
constexpr std::uint32_t WHITE = 0xFFFFFF;

// The title's text box: "タイトル" in black, top-left at (100, 100), 16 pixels high.
constexpr int TITLE_LEFT = 100;
constexpr int TITLE_TOP = 100;
constexpr int TITLE_RIGHT = 164;
constexpr int TITLE_BOTTOM = 116;
// Four kana in black make well over this many dark pixels.
constexpr int TITLE_DARK_PIXELS = 40;

// What leaveFor allows after its count.
constexpr long FRAMES_AFTER_LEAVING = 2;

bool inTitleBox(int x, int y);
bool isDark(std::uint32_t pixel);
int darkPixelsInTitleBox(const Screenshot& shot);
int nonWhiteOutsideTitleBox(const Screenshot& shot);
// The whole title screen: black text in the box and white everywhere else.
bool showsTitle(const Screenshot& shot);
int countLines(const std::string& text);

class GameWindowTest : public testing::Test {
  protected:
    void SetUp() override;

    // The program in the test's working directory, on the test's server, with its lock in the
    // test's own runtime directory.
    GameOptions options() const;
    std::unique_ptr<GameProcess> startGame() { return std::make_unique<GameProcess>(options()); }

    // The program's window once it shows the title (within 20 s), or 0 after a failure.
    Window waitForTitle(GameProcess& game);

    // Gives `other` the focus so that the game pauses at a known point, and returns the count
    // of presents after which it presents at most FRAMES_AFTER_LEAVING more frames until the
    // focus comes back.
    // It may be stopped (GameProcess::pause) or running, and runs afterwards.
    long leaveFor(GameProcess& game, Window other);

    // Keeps a screenshot as <build>/tests/window/screenshots/<test>-<what>.ppm, to look at.
    void keep(const Screenshot& shot, const std::string& what);

    TempDir work;
    TempDir runtime;
    Xvfb server;
    XClient client;
    PresentWatch presents;
};
