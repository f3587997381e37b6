#pragma once

// The fixture of tests that play the real program: GameWindowTest with a game started from the
// title, and what a player does there (steps, the map, moving the focus away, quitting) and sees.
// What must be seen frame by frame is read while the game is stopped.

// GoogleTest before Xlib, whose macros (None, Bool) break its headers.
#include "tests/window/GameWindow.h"

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/window/FloorMap.h"
#include "xdriver/XSession.h"

struct Step {
    KeySym key;
    int dx;
    int dy;
    const char* name;
};

extern const Step STEPS[4];

// A step from the player's cell onto a floor cell whose scroll can be read from `rest`, the view
// at rest, if there is one.
std::optional<Step> stepOntoFloor(const FloorMap& map, const Screenshot& rest);

// One frame of a step: the presents so far, and the view's scroll in that frame.
struct ScrollSample {
    long presents;
    std::optional<int> scroll;
};

// The ways a user or the system ends the program.
enum class Quit { CloseWindow, Sigterm, Sigint };
std::string quitName(Quit quit);
void PrintTo(Quit quit, std::ostream* out);

class PlayWindowTest : public GameWindowTest {
  protected:
    // Starts the program and, with Z, a game whose counter can be read and whose player can step
    // onto floor (one of the first few games); false after a failure.
    bool startPlaying() { return startPlaying(options()); }
    bool startPlaying(const GameOptions& how);
    // Z during play and Z on the title.
    bool backToTitle();
    bool newGame();

    // Holds `key` until a screenshot passes `shows` (at most `timeout`), then lets it go; that
    // screenshot, or none.
    std::optional<Screenshot> holdKeyUntil(KeySym key,
                                           const std::function<bool(const Screenshot&)>& shows,
                                           Milliseconds timeout);
    // Holds C until the map shows, reads it, and lets go until the view is back.
    std::optional<FloorMap> readMap();
    // The view once nothing on it has moved for a good many frames.
    std::optional<Screenshot> restingView();
    // Waits until `frames` more frames have been presented (at most `timeout`).
    bool waitFrames(long frames, Milliseconds timeout);
    // With the game stopped: lets it run until it has presented a frame after `after`, stops it
    // and reads what it shows; none if it presents nothing within 20 s.
    std::optional<StillFrame> nextFrame(long after);
    // Stops the game, reads its frame and presses `key`; the frame, or none after a failure.
    std::optional<StillFrame> pressStopped(KeySym key);

    // Checks that `shot` shows `rest` scrolled part of the way of `step`; keeps both pictures
    // when it does not.
    void expectStepUnderWay(const Screenshot& rest, const Screenshot& shot);
    // Presses the step's key, lets go once the view moves, and measures the scroll against
    // `rest` in frame after frame until well after the step's last.
    std::vector<ScrollSample> recordStep(const Step& step, const Screenshot& rest);
    // Presses the step's key and, in the first frame that shows the view moving, does `then`
    // with the game stopped and lets go; that frame's screenshot, or none. The game runs on.
    std::optional<Screenshot> beginStep(const Step& step, const Screenshot& rest,
                                        const std::function<void()>& then);
    // Begins a step and gives `other` the focus in its first frame (leaveFor); the screenshot
    // of that frame, and in `from` the count that leaveFor returned.
    std::optional<Screenshot> beginStepAndLeave(const Step& step, const Screenshot& rest,
                                                Window other, long& from);

    void quit(Quit how);

    std::unique_ptr<GameProcess> game;
    Window window = 0;
    // The floor as startPlaying found it, and a step from there onto floor.
    FloorMap map;
    Step step{};
};
