#pragma once

#include <string>
#include <vector>

#include "bench/BenchSession.h"

// Milliseconds from the fork of each program to its first present, one per run.
struct StartupTimes {
    std::vector<double> game;
    std::vector<double> reference;
    int failures = 0;  // runs without a present within 10 s
};

// `runs` runs of each program, alternated, after one warm-up run of each that is not counted.
StartupTimes measureStartups(BenchSession& session, const Programs& programs, int runs);
