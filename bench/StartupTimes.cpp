#include "bench/StartupTimes.h"

#include <thread>

namespace {

// One run: start, wait for the first full-window drawing on the screen, end.
bool timeStartup(BenchSession& session, const GameOptions& options, std::vector<double>& times) {
    GameProcess child(options);
    if (child.pid() < 0) {
        return false;
    }
    const std::optional<TimePoint> first =
        session.watch().firstDrawing(child.startTime(), WINDOW_WIDTH, WINDOW_HEIGHT, 10s);
    child.end();
    // The program has been reaped; what it drew has been reported before the next one starts.
    std::this_thread::sleep_for(200ms);
    if (!first) {
        return false;
    }
    times.push_back(millisecondsBetween(child.startTime(), *first));
    return true;
}

}  // namespace

StartupTimes measureStartups(BenchSession& session, const Programs& programs, int runs) {
    StartupTimes times;
    const GameOptions game = session.optionsFor(programs.game, "game-startup");
    const GameOptions reference = session.optionsFor(programs.reference, "reference-startup");
    std::vector<double> warmUp;
    timeStartup(session, game, warmUp);
    timeStartup(session, reference, warmUp);
    for (int run = 0; run < runs; ++run) {
        times.failures += timeStartup(session, game, times.game) ? 0 : 1;
        times.failures += timeStartup(session, reference, times.reference) ? 0 : 1;
    }
    return times;
}
