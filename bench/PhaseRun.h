#pragma once

#include <string>
#include <vector>

#include "bench/BenchSession.h"
#include "bench/PresentFigures.h"
#include "bench/ResumeTimes.h"

// What one program cost over one phase.
struct PhaseFigures {
    PresentFigures pace;
    double cpuPerSecond = 0;        // utime + stime over wall time
    double scheduledPerSecond = 0;  // the scheduler's count over wall time
    double wakeupsPerSecond = 0;    // context switches of all threads over wall time
    long peakKiB = 0;               // VmHWM at the end of the phase
    bool screenAsExpected = false;  // the window showed what the phase is about
};

// A phase of the game and the reference program's phase that followed it.
struct PhasePair {
    std::string name;
    PhaseFigures game;
    PhaseFigures reference;
    int turns = 0;  // of the walk, where there is one
};

// Every phase of one run.
struct PhaseRuns {
    std::vector<PhasePair> running;  // the title screen, walking, the map held
    // The title screen while another window has the focus, which pauses the game; the reference
    // program has nothing of the kind. Its screen is as expected when the other window kept the
    // focus throughout and the title stayed.
    PhaseFigures paused;
    // After it, the pause ended again and again by the focus coming back.
    ResumeTimes resumes;
};

// Runs the game and the reference program side by side, only one of them unstopped at a time,
// through three phases of the game (the title screen; play walking; play with C held) of
// `length` each, every one followed by a phase of the reference program of the same length, and
// between the first two a phase of the same length of the game paused on the title screen,
// followed by a few resumes from the pause, timed.
// No running phases, with `error` saying why, when a program does not come up.
PhaseRuns runPhases(BenchSession& session, const Programs& programs, Milliseconds length,
                    std::string& error);
