#pragma once

#include <map>
#include <string>
#include <vector>

#include "bench/BenchmarkFile.h"
#include "bench/PhaseRun.h"
#include "bench/StartupTimes.h"

// Everything one benchmark run measured.
struct BenchResults {
    StartupTimes startups;
    PhaseRuns phases;
    std::map<std::string, BenchmarkRow> inProcess;  // Google Benchmark's rows, by name
};

// The one table of the run, each figure of the game beside the reference program's or the plain
// fill's, with the target and whether it was met; then a line of notes.
std::string reportTable(const BenchResults& results);
