#include "bench/ResumeTimes.h"

namespace {

// Long enough, at 60 presents a second, to tell a paused game from one that is still running.
constexpr Milliseconds QUIET = 300ms;
// A game that has not paused by then will not.
constexpr Milliseconds PAUSE_TIMEOUT = 5s;
// Many frames; a resume this late is as good as none.
constexpr Milliseconds PRESENT_TIMEOUT = 1s;

}  // namespace

ResumeTimes measureResumes(BenchSession& session, Window game, Window other, int times) {
    ResumeTimes resumes;
    for (int time = 0; time < times; ++time) {
        session.driver().focus(other);
        if (!session.watch().waitForStill(QUIET, PAUSE_TIMEOUT)) {
            ++resumes.failures;
            continue;
        }
        // Taken before the request: its way to the server is part of what the user waits for.
        const TimePoint back = BenchClock::now();
        session.driver().focus(game);
        const std::optional<TimePoint> first =
            session.watch().firstDrawing(back, WINDOW_WIDTH, WINDOW_HEIGHT, PRESENT_TIMEOUT);
        if (!first) {
            ++resumes.failures;
            continue;
        }
        resumes.milliseconds.push_back(millisecondsBetween(back, *first));
    }
    return resumes;
}
