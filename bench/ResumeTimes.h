#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "bench/BenchSession.h"

// How soon a paused game runs again once its window has the focus back.
struct ResumeTimes {
    // Milliseconds from the focus moved back to the game's window to its first present after it,
    // one per time.
    std::vector<double> milliseconds;
    int failures = 0;  // times the game did not stop presenting, or presented nothing within 1 s
};

// `times` times: the focus to `other`, a wait until the game has presented nothing for a while,
// the focus back to `game` and the time to its first present.
ResumeTimes measureResumes(BenchSession& session, Window game, Window other, int times);
