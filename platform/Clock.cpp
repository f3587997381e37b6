// The kit's millisecond clock.

#include "platform/Clock.h"

#include "platform/Platform.h"

std::uint64_t kitMilliseconds() {
    const auto sinceOrigin = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(sinceOrigin).count());
}

std::chrono::steady_clock::time_point kitMillisecondStart(std::uint64_t milliseconds) {
    return std::chrono::steady_clock::time_point(std::chrono::milliseconds(milliseconds));
}

// 32 bits that wrap: the low half of the 64-bit count. Waits count in 64 bits and never wrap.
int GetMilliseconds(int /*unused*/) {
    return static_cast<int>(static_cast<std::uint32_t>(kitMilliseconds()));
}
