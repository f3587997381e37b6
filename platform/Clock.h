#pragma once

#include <chrono>
#include <cstdint>

// The kit's millisecond clock: the system's monotonic clock (steady_clock, CLOCK_MONOTONIC) in
// whole milliseconds, so that its readings run on from an origin outside the process and the
// first reading differs from run to run (the game seeds its floors with it). Since the instant
// at which each count begins is known, a wait can end right on it: sleeping whole milliseconds
// from somewhere inside one ends up to a millisecond late, which makes the frame limiter's
// frames uneven (15 to 18 ms apart instead of 16 and 17).
std::uint64_t kitMilliseconds();

// The instant at which kitMilliseconds() turns to `milliseconds`.
std::chrono::steady_clock::time_point kitMillisecondStart(std::uint64_t milliseconds);
