#include "bench/PhaseRun.h"

#include <X11/keysym.h>

#include <functional>
#include <memory>
#include <thread>

#include "bench/ProcessFigures.h"
#include "bench/Walker.h"
#include "tests/window/FloorMap.h"
#include "tests/window/PlayView.h"

namespace {

// Long enough for a program that was paused to catch up with its frame limiter and settle.
constexpr Milliseconds SETTLE = 1000ms;
constexpr Milliseconds LOOK_EVERY = 150ms;
// Enough for a median and a max that mean something, in a few seconds.
constexpr int RESUMES = 9;

// What both programs fill their window with, and the game its title screen.
constexpr std::uint32_t WHITE = 0xFFFFFF;

// The middle of the player's square, which is drawn only in play.
constexpr int PLAYER_X = (PLAYER_LEFT + PLAYER_RIGHT) / 2;
constexpr int PLAYER_Y = (PLAYER_TOP + PLAYER_BOTTOM) / 2;
// The middle of the small map's first cell.
constexpr int MAP_X = MAP_CELL_PIXELS / 2;
constexpr int MAP_Y = MAP_CELL_PIXELS / 2;

struct Running {
    std::unique_ptr<GameProcess> process;
    Window window = 0;
};

std::uint32_t pixelAt(BenchSession& session, Window window, int x, int y) {
    const Screenshot pixel = session.driver().screenshot(window, x, y, 1, 1);
    return pixel.pixels.empty() ? WHITE + 1 : pixel.pixels.front();
}

// The figures of `program` over exactly `length` from now, with `look` called every LOOK_EVERY.
PhaseFigures measure(BenchSession& session, Running& program, Milliseconds length,
                     const std::function<void()>& look) {
    const pid_t pid = program.process->pid();
    const double cpuBefore = cpuSeconds(pid);
    const double scheduledBefore = scheduledSeconds(pid);
    const long switchesBefore = contextSwitches(pid);
    const TimePoint from = BenchClock::now();
    const TimePoint to = from + length;
    for (TimePoint next = from + LOOK_EVERY; next < to; next += LOOK_EVERY) {
        std::this_thread::sleep_until(next);
        if (look) {
            look();
        }
    }
    std::this_thread::sleep_until(to);
    PhaseFigures figures;
    const double seconds = secondsBetween(from, BenchClock::now());
    figures.cpuPerSecond = (cpuSeconds(pid) - cpuBefore) / seconds;
    figures.scheduledPerSecond = (scheduledSeconds(pid) - scheduledBefore) / seconds;
    figures.wakeupsPerSecond = static_cast<double>(contextSwitches(pid) - switchesBefore) / seconds;
    figures.peakKiB = peakResidentKiB(pid);
    std::this_thread::sleep_for(100ms);  // reports of the last presents still on their way
    figures.pace = presentFigures(
        session.watch().presents(program.window, WINDOW_WIDTH, WINDOW_HEIGHT, from, to), from, to);
    return figures;
}

void bringBack(BenchSession& session, Running& program) {
    program.process->resume();
    session.driver().bringForward(program.window);
}

PhaseFigures referencePhase(BenchSession& session, Running& reference, Milliseconds length) {
    bringBack(session, reference);
    std::this_thread::sleep_for(SETTLE);
    PhaseFigures figures = measure(session, reference, length, nullptr);
    figures.screenAsExpected = pixelAt(session, reference.window, PLAYER_X, PLAYER_Y) == WHITE;
    reference.process->pause();
    return figures;
}

PhaseFigures titlePhase(BenchSession& session, Running& game, Milliseconds length) {
    bringBack(session, game);
    std::this_thread::sleep_for(SETTLE);
    PhaseFigures figures = measure(session, game, length, nullptr);
    figures.screenAsExpected = pixelAt(session, game.window, PLAYER_X, PLAYER_Y) == WHITE;
    game.process->pause();
    return figures;
}

// Another top-level window of the driver's own takes the focus, as a click on it would without
// a window manager; the game sees the focus go between two frames and pauses on its title.
// Then the focus goes back and forth, the pause's end timed each time it comes back.
PhaseFigures pausedPhase(BenchSession& session, Running& game, Milliseconds length,
                         ResumeTimes& resumes) {
    bringBack(session, game);
    std::this_thread::sleep_for(SETTLE);
    const Window other = session.driver().createWindow("other");
    session.driver().focus(other);
    std::this_thread::sleep_for(SETTLE);
    PhaseFigures figures = measure(session, game, length, nullptr);
    figures.screenAsExpected = other != 0 && session.driver().focusedWindow() == other &&
                               pixelAt(session, game.window, PLAYER_X, PLAYER_Y) == WHITE;
    if (other != 0) {
        resumes = measureResumes(session, game.window, other, RESUMES);
    }
    game.process->pause();
    return figures;
}

PhaseFigures walkingPhase(BenchSession& session, Running& game, Milliseconds length, int& turns) {
    bringBack(session, game);
    std::this_thread::sleep_for(SETTLE / 2);
    session.driver().tapKey(XK_z);
    std::this_thread::sleep_for(SETTLE / 2);
    const bool playing = pixelAt(session, game.window, PLAYER_X, PLAYER_Y) == VIEW_PLAYER;
    Walker walker(session.driver(), game.window);
    walker.begin();
    for (TimePoint end = BenchClock::now() + SETTLE; BenchClock::now() < end;) {
        std::this_thread::sleep_for(LOOK_EVERY);
        walker.look();
    }
    PhaseFigures figures = measure(session, game, length, [&] { walker.look(); });
    walker.end();
    turns = walker.turns();
    figures.screenAsExpected = playing;
    game.process->pause();
    return figures;
}

PhaseFigures mapPhase(BenchSession& session, Running& game, Milliseconds length) {
    bringBack(session, game);
    std::this_thread::sleep_for(SETTLE / 2);
    session.driver().pressKey(XK_c);
    std::this_thread::sleep_for(SETTLE);
    const std::uint32_t corner = pixelAt(session, game.window, MAP_X, MAP_Y);
    PhaseFigures figures = measure(session, game, length, nullptr);
    session.driver().releaseKey(XK_c);
    figures.screenAsExpected = corner == MAP_WALL || corner == MAP_FLOOR;
    game.process->pause();
    return figures;
}

bool bringUp(BenchSession& session, Running& program, const GameOptions& options,
             std::string& error) {
    program.process = std::make_unique<GameProcess>(options);
    if (program.process->pid() < 0) {
        error = "cannot start " + options.program;
        return false;
    }
    program.window = session.driver().windowOf(program.process->pid(), 10s);
    if (program.window == 0) {
        error = options.program + " showed no window within 10 s";
        return false;
    }
    std::this_thread::sleep_for(SETTLE);
    return true;
}

}  // namespace

PhaseRuns runPhases(BenchSession& session, const Programs& programs, Milliseconds length,
                    std::string& error) {
    Running game;
    Running reference;
    if (!bringUp(session, game, session.optionsFor(programs.game, "game"), error) ||
        !bringUp(session, reference, session.optionsFor(programs.reference, "reference"), error)) {
        return {};
    }
    reference.process->pause();
    PhaseRuns runs;
    std::vector<PhasePair>& phases = runs.running;
    phases.resize(3);
    phases[0].name = "title";
    phases[0].game = titlePhase(session, game, length);
    phases[0].reference = referencePhase(session, reference, length);
    // While the game is still on its title, where a paused game rests.
    runs.paused = pausedPhase(session, game, length, runs.resumes);
    phases[1].name = "walking";
    phases[1].game = walkingPhase(session, game, length, phases[1].turns);
    phases[1].reference = referencePhase(session, reference, length);
    phases[2].name = "map held";
    phases[2].game = mapPhase(session, game, length);
    phases[2].reference = referencePhase(session, reference, length);
    game.process->end();
    reference.process->end();
    return runs;
}
