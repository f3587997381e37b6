// The benchmark of the real program under Xvfb, measured from outside: start-up, then three
// phases of the game each followed by one of the reference program, and one of the game paused
// by another window's focus with the pause's end timed when the focus comes back; prints one
// table together with the in-process figures that Google Benchmark wrote (its JSON output).
//
//   window_bench --game PATH --reference PATH [--phase-seconds N] [--startup-runs N]
//                [--play-figures JSON]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "bench/MachineFacts.h"
#include "bench/Report.h"

namespace {

struct Arguments {
    Programs programs;
    int phaseSeconds = 20;
    int startupRuns = 9;
    std::string playFigures;
};

bool parse(int argc, char** argv, Arguments& arguments) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const char* value = argv[i + 1];
        if (name == "--game") {
            arguments.programs.game = std::filesystem::absolute(value).string();
        } else if (name == "--reference") {
            arguments.programs.reference = std::filesystem::absolute(value).string();
        } else if (name == "--phase-seconds") {
            arguments.phaseSeconds = std::max(10, std::atoi(value));
        } else if (name == "--startup-runs") {
            arguments.startupRuns = std::max(1, std::atoi(value));
        } else if (name == "--play-figures") {
            arguments.playFigures = value;
        } else {
            return false;
        }
    }
    return argc % 2 == 1 && !arguments.programs.game.empty() &&
           !arguments.programs.reference.empty();
}

}  // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    if (!parse(argc, argv, arguments)) {
        std::fprintf(stderr,
                     "usage: %s --game PATH --reference PATH [--phase-seconds N] "
                     "[--startup-runs N] [--play-figures JSON]\n",
                     argv[0]);
        return 2;
    }
    BenchSession session;
    std::string error;
    if (!session.start(error)) {
        std::fprintf(stderr, "window_bench: %s\n", error.c_str());
        return 1;
    }
    const std::string loadBefore = loadAverage();
    BenchResults results;
    std::fprintf(stderr, "window_bench: start-up, %d runs of each program\n",
                 arguments.startupRuns);
    results.startups = measureStartups(session, arguments.programs, arguments.startupRuns);
    std::fprintf(stderr,
                 "window_bench: three phases of %d s for each program, one of the game paused\n",
                 arguments.phaseSeconds);
    results.phases =
        runPhases(session, arguments.programs, std::chrono::seconds(arguments.phaseSeconds), error);
    if (results.phases.running.empty()) {
        std::fprintf(stderr, "window_bench: %s\n", error.c_str());
        return 1;
    }
    if (!arguments.playFigures.empty()) {
        results.inProcess = readBenchmarkFile(arguments.playFigures);
    }
    std::cout << "Machine: " << machineFacts() << "; load average " << loadBefore
              << " at the start, " << loadAverage() << " at the end\n\n"
              << reportTable(results);
    return 0;
}
