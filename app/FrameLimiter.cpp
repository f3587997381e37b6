#include "app/FrameLimiter.h"

#include <cstdint>

#include "platform/Platform.h"

namespace {

// Plain data, zero until fpsInit.
struct FrameLimiter {
    int targetRate;
    int frameCount;
    int windowStart;
};

FrameLimiter limiter;

// The clock wraps, so differences are taken modulo 2^32 and read as signed.
int millisecondsSince(int start, int now) {
    return static_cast<int>(static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(start));
}

}  // namespace

void fpsInit(int target) {
    limiter.targetRate = target;
    limiter.frameCount = 0;
    limiter.windowStart = GetMilliseconds(0);
}

void fpsWait() {
    const int now = GetMilliseconds(0);
    if (millisecondsSince(limiter.windowStart, now) > 1000) {
        // One second at a time, however long the gap: the frames after it catch up.
        limiter.frameCount = 0;
        limiter.windowStart =
            static_cast<int>(static_cast<std::uint32_t>(limiter.windowStart) + 1000u);
    }
    limiter.frameCount = limiter.frameCount + 1;
    const int elapsed = millisecondsSince(limiter.windowStart, now);
    const int deadline = (limiter.frameCount * 1000) / limiter.targetRate;
    if (elapsed < deadline) {
        WaitMilliseconds(deadline - elapsed);
    }
}
