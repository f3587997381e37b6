#pragma once

// One soak run of the whole program under the recording double. After every frame it reads
// which scene ran from what was drawn, checks the screen order and the live play scene, and
// chooses the next frame's input: seeded random input, or, for some games, the whole-game bot
// that walks to each goal, with Z pressed now and then in the very frame of a goal. The last
// frame of a game is checked from its drawing alone: the scene manager deletes the play scene
// before that frame is presented.

#include <cstdint>
#include <string>

#include "tests/scenes/TestBot.h"
#include "tests/soak/SceneSequence.h"
#include "tests/soak/SoakInput.h"
#include "tests/support/FakeKit.h"

class SoakRun {
  public:
    SoakRun(std::uint32_t seed, long frames);

    // Hooks the run into the double: its input, its random generator and its message pump.
    void attach();

    // Called by ProcessMessage after each frame: 0 to go on, -1 to close the window.
    int afterFrame();

    SceneSequence sequence;
    std::string failure;  // the first thing found wrong, with its frame
    long steeredGames = 0;
    long steeredFrames = 0;

  private:
    std::string check();
    void chooseDriver();
    int planZ();
    void chooseInput();
    void pressZInGoalFrame();

    long frameLimit;
    SoakInput input;
    TestBot bot;
    bool steering = false;
    int zAtGoal = 0;  // the goal of a steered game whose frame gets Z, 0 for none
    Screen screen = Screen::None;
    Screen lastScreen = Screen::None;
    KeyBoard fed{};      // the keys of the frame that has just run
    KeyBoard fedLast{};  // and of the frame before it
    KeyBoard next{};
    int nextMouse = 0;
};
