// The kit's millisecond clock.

#include "platform/Clock.h"

#include "platform/Platform.h"

namespace {

// Taken on first use, so no global object's constructor runs.
std::chrono::steady_clock::time_point origin() {
    static const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    return start;
}

}  // namespace

std::uint64_t kitMilliseconds() {
    const auto elapsed = std::chrono::steady_clock::now() - origin();
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

std::chrono::steady_clock::time_point kitMillisecondStart(std::uint64_t milliseconds) {
    return origin() + std::chrono::milliseconds(milliseconds);
}

// 32 bits that wrap: the low half of the 64-bit count.
int GetMilliseconds(int /*unused*/) {
    return static_cast<int>(static_cast<std::uint32_t>(kitMilliseconds()));
}
