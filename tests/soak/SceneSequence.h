#pragma once

// The order of the screens and the life of the play scene, checked frame by frame. The title
// starts a game on a new press of Z; a game ends on Z (back to the title) or on the tenth goal
// (the clear screen, one frame after the counter shows 0); Z on the clear screen leads back to
// the title. So the only ways are title -> play -> title or clear -> title.

#include <string>

#include "tests/soak/ScreenReading.h"

struct FrameSeen {
    ScreenReading reading;
    bool playAlive = false;  // a play scene is alive after the frame
    bool zPressed = false;   // Z newly pressed in the frame's key snapshot
};

class SceneSequence {
  public:
    // Empty when the frame follows from the frames before it; otherwise what is wrong.
    std::string check(const FrameSeen& frame);

    long frames = 0;
    long games = 0;
    long goals = 0;
    long clears = 0;
    long zInGoalFrames = 0;      // Z newly pressed in the frame of a goal
    long zInLastGoalFrames = 0;  // of those, the frames of a tenth goal

  private:
    std::string afterTitle(const FrameSeen& frame);
    std::string afterPlay(const FrameSeen& frame);
    std::string afterClear(const FrameSeen& frame);

    Screen previous = Screen::None;
    int previousCounter = 0;
    Screen due = Screen::Title;  // the one screen the next frame may show
};
