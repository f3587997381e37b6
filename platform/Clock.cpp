// The kit's millisecond clock.

#include <SDL2/SDL_timer.h>

#include <cstdint>

#include "platform/Platform.h"

// 32 bits that wrap: the low half of SDL's 64-bit count since SDL first read the clock.
int GetMilliseconds(int /*unused*/) {
    return static_cast<int>(static_cast<std::uint32_t>(SDL_GetTicks64()));
}
