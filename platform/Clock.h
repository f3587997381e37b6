#pragma once

#include <chrono>
#include <cstdint>

// The kit's millisecond clock, counted on the monotonic clock from its first reading. Since the
// instant at which each count begins is known, a wait can end right on it: sleeping whole
// milliseconds from somewhere inside one ends up to a millisecond late, which makes the frame
// limiter's frames uneven (15 to 18 ms apart instead of 16 and 17).
std::uint64_t kitMilliseconds();

// The instant at which kitMilliseconds() turns to `milliseconds`.
std::chrono::steady_clock::time_point kitMillisecondStart(std::uint64_t milliseconds);
