/*
 * Builds the run's single markdown table, with the columns measure, game, reference, ratio, target
 * and met. The rows come in a fixed order: each running phase, the paused phase, the resumes,
 * start-up, then the in-process benchmarks. Running phases and start-up are judged as ratios
 * against the reference program. The paused phase and resumes are judged against absolute limits.
 * A line of notes follows the table.
 */
#include "bench/Report.h"

#include <algorithm>

#include "bench/FigureTable.h"

namespace {

// The missed verdict is wrapped in markdown bold so that it stands out among the yes cells.
const char* const MET = "yes";
const char* const MISSED = "**no**";

std::string verdict(bool met) {
    return met ? MET : MISSED;
}

std::string times(double ratio) {
    return fixed(ratio, 2) + "×";
}

std::string pace(const PresentFigures& figures) {
    return fixed(figures.medianMs, 1) + " / " + fixed(figures.p99Ms, 1) + " / " +
           fixed(figures.longestMs, 1);
}

std::string mebibytes(long kib) {
    return fixed(kib / 1024.0, 1);
}

// The CPU target of each phase, as a multiple of the reference program's.
double cpuLimit(const std::string& phase) {
    // Only "title" and "walking" are named; any other phase, such as the map held, gets 1.6×. For
    // example, a reference of 0.010 CPU s per s with a walking game at 0.012 gives 1.20×, under
    // 1.3×, so the target is met.
    if (phase == "title") {
        return 1.1;
    }
    return phase == "walking" ? 1.3 : 1.6;
}

// What the game may cost while it is paused, in absolute figures since the reference program
// has no pause.
constexpr double PAUSED_CPU_LIMIT = 0.003;
// Wakeups per second, from the context switches of all threads, while the game is paused.
constexpr double PAUSED_WAKEUP_LIMIT = 20;
// The pause ends within a frame at 60 Hz of the focus coming back.
constexpr double RESUME_LIMIT_MS = 17;

// Peak memory, as a multiple of the reference program's.
constexpr double MEMORY_LIMIT = 1.6;

// A play frame's update as a multiple of a plain fill of its pixels.
double frameLimit(const std::string& script) {
    // Any script other than "map" is allowed 2.0×.
    return script == "map" ? 1.5 : 2.0;
}

void addPhase(FigureTable& table, const PhasePair& phase) {
    const PhaseFigures& game = phase.game;
    const PhaseFigures& reference = phase.reference;
    const std::string name = phase.name + ": ";
    const double fps = game.pace.perSecond;
    // Both bounds are inclusive, so 59.9 and 61.05 presents per second both pass.
    table.add({name + "presents per second", fixed(fps, 2), fixed(reference.pace.perSecond, 2), "",
               "59.9 to 61.05", verdict(fps >= 59.9 && fps <= 61.05)});
    table.add({name + "interval p50 / p99 / max, ms", pace(game.pace), pace(reference.pace), "",
               "p99 ≤ 18", verdict(game.pace.p99Ms <= 18.0)});
    // A reference figure of 0 makes this ratio infinite or NaN, and either fails the ≤ comparison
    // below.
    const double cpu = game.cpuPerSecond / reference.cpuPerSecond;
    table.add({name + "CPU s per s (utime+stime)", fixed(game.cpuPerSecond, 4),
               fixed(reference.cpuPerSecond, 4), times(cpu),
               "≤ " + fixed(cpuLimit(phase.name), 1) + "×", verdict(cpu <= cpuLimit(phase.name))});
    // The schedstat and wakeup rows leave target and verdict empty: they are printed only, beside
    // the judged utime+stime row.
    table.add({name + "CPU s per s (schedstat)", fixed(game.scheduledPerSecond, 4),
               fixed(reference.scheduledPerSecond, 4),
               times(game.scheduledPerSecond / reference.scheduledPerSecond), "", ""});
    table.add({name + "wakeups per second", fixed(game.wakeupsPerSecond, 1),
               fixed(reference.wakeupsPerSecond, 1),
               times(game.wakeupsPerSecond / reference.wakeupsPerSecond), "", ""});
    const double memory = static_cast<double>(game.peakKiB) / reference.peakKiB;
    table.add({name + "peak RSS, MiB", mebibytes(game.peakKiB), mebibytes(reference.peakKiB),
               times(memory), "≤ " + fixed(MEMORY_LIMIT, 1) + "×",
               verdict(memory <= MEMORY_LIMIT)});
}

void addPaused(FigureTable& table, const PhaseFigures& paused) {
    const std::string name = "paused: ";
    // Judged on the count of presents rather than the rate, so a single present in the whole phase
    // misses.
    table.add({name + "presents per second", fixed(paused.pace.perSecond, 2), "", "", "0",
               verdict(paused.pace.presents == 0)});
    // The same absolute target serves both CPU readings.
    const std::string cpuTarget = "≤ " + fixed(PAUSED_CPU_LIMIT, 3);
    table.add({name + "CPU s per s (utime+stime)", fixed(paused.cpuPerSecond, 4), "", "", cpuTarget,
               verdict(paused.cpuPerSecond <= PAUSED_CPU_LIMIT)});
    table.add({name + "CPU s per s (schedstat)", fixed(paused.scheduledPerSecond, 4), "", "",
               cpuTarget, verdict(paused.scheduledPerSecond <= PAUSED_CPU_LIMIT)});
    table.add({name + "wakeups per second", fixed(paused.wakeupsPerSecond, 1), "", "",
               "≤ " + fixed(PAUSED_WAKEUP_LIMIT, 0),
               verdict(paused.wakeupsPerSecond <= PAUSED_WAKEUP_LIMIT)});
}

void addResumes(FigureTable& table, const ResumeTimes& resumes) {
    const std::vector<double>& times = resumes.milliseconds;
    const double middle = median(times);
    // With no timed resumes, the maximum shows as 0.
    const double longest = times.empty() ? 0 : *std::max_element(times.begin(), times.end());
    table.add(
        {"paused: focus back to first present, ms, median / max of " + std::to_string(times.size()),
         fixed(middle, 1) + " / " + fixed(longest, 1), "", "",
         "median ≤ " + fixed(RESUME_LIMIT_MS, 0),
         verdict(!times.empty() && resumes.failures == 0 && middle <= RESUME_LIMIT_MS)});
}

void addStartup(FigureTable& table, const StartupTimes& startups) {
    // median gives 0 for an empty list, so a program with no successful start-up shows 0 here.
    const double game = median(startups.game);
    const double reference = median(startups.reference);
    table.add(
        {"start-up to first present, ms (median of " + std::to_string(startups.game.size()) + ")",
         fixed(game, 1), fixed(reference, 1), times(game / reference), "≤ 1.5×",
         verdict(game / reference <= 1.5)});
}

// Points into the map owned by results; nullptr when Google Benchmark produced no row of that
// name.
const BenchmarkRow* rowNamed(const BenchResults& results, const std::string& name) {
    const auto found = results.inProcess.find(name);
    return found == results.inProcess.end() ? nullptr : &found->second;
}

void addFrame(FigureTable& table, const BenchResults& results, const std::string& script,
              const std::string& label) {
    // Only the median aggregate rows are read; if either is absent, the frame row is left out of
    // the table.
    const BenchmarkRow* frame = rowNamed(results, "playFrame/" + script + "_median");
    const BenchmarkRow* fill = rowNamed(results, "plainFill/" + script + "_median");
    if (frame == nullptr || fill == nullptr) {
        return;
    }
    // For example, a frame at 30 µs against a fill at 20 µs gives 1.50×, which meets the walking
    // limit of 2.0×.
    const double ratio = frame->realTimeNs / fill->realTimeNs;
    // Without a "pixels" counter, the label shows 0 px.
    const double pixels = fill->counters.count("pixels") ? fill->counters.at("pixels") : 0;
    table.add(
        {"play frame update, " + label + ", µs (vs plain fill of " + fixed(pixels, 0) + " px)",
         fixed(frame->realTimeNs / 1e3, 1), fixed(fill->realTimeNs / 1e3, 1), times(ratio),
         "≤ " + fixed(frameLimit(script), 1) + "×", verdict(ratio <= frameLimit(script))});
}

void addInProcess(FigureTable& table, const BenchResults& results) {
    // newFloor is only printed: its target cell says so and its verdict stays empty. The median of
    // single calls shows as 0 when the counter is missing.
    if (const BenchmarkRow* floor = rowNamed(results, "newFloor_median")) {
        const double callMedian =
            floor->counters.count("call_median_ns") ? floor->counters.at("call_median_ns") : 0;
        table.add({"newFloor, µs (median of calls; mean " + fixed(floor->realTimeNs / 1e3, 1) + ")",
                   fixed(callMedian / 1e3, 1), "", "", "printed", ""});
    }
    addFrame(table, results, "walking", "walking");
    addFrame(table, results, "map", "map held");
}

std::string notes(const BenchResults& results) {
    // The answer is yes only if the paused phase and both programs in every running phase showed
    // the expected screen.
    bool screens = results.phases.paused.screenAsExpected;
    int turns = 0;
    for (const PhasePair& phase : results.phases.running) {
        screens = screens && phase.game.screenAsExpected && phase.reference.screenAsExpected;
        // Turns are summed over all running phases, not taken from the walking phase alone.
        turns += phase.turns;
    }
    return "Screens as each phase expects: " + std::string(screens ? "yes" : "NO") +
           "; turns while walking: " + std::to_string(turns) +
           "; start-up runs without a present: " + std::to_string(results.startups.failures) +
           ".\nPaused on the title screen while another window of the driver's had the focus: " +
           std::to_string(results.phases.paused.pace.presents) +
           " presents in the phase; no reference figures, as the reference program has no "
           "pause; resumes not timed (no pause, or no present after it): " +
           std::to_string(results.phases.resumes.failures) + ".\n";
}

}  // namespace

std::string reportTable(const BenchResults& results) {
    // Every add supplies one cell per column, in this header order.
    FigureTable table({"measure", "game", "reference", "ratio", "target", "met"});
    for (const PhasePair& phase : results.phases.running) {
        addPhase(table, phase);
    }
    addPaused(table, results.phases.paused);
    addResumes(table, results.phases.resumes);
    addStartup(table, results.startups);
    addInProcess(table, results);
    return table.markdown() + "\n" + notes(results);
}
