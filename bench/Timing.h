#pragma once

#include <chrono>

// The one clock of the benchmark driver: monotonic, as the game's own millisecond clock is.
using BenchClock = std::chrono::steady_clock;
using TimePoint = BenchClock::time_point;
using Milliseconds = std::chrono::milliseconds;
using namespace std::chrono_literals;

inline double secondsBetween(TimePoint from, TimePoint to) {
    return std::chrono::duration<double>(to - from).count();
}

inline double millisecondsBetween(TimePoint from, TimePoint to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}
