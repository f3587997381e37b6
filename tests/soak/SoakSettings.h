#pragma once

// The seed and the length of a soak run. TARVOKIN_SOAK_SEED replays a run (case i uses the seed
// plus i); without it every run draws a new seed. TARVOKIN_SOAK_FRAMES sets the frames of each
// case, for a longer run or a shorter replay.

#include <cstdint>

struct SoakSettings {
    std::uint32_t seed;
    long framesPerCase;
};

SoakSettings soakSettings(long defaultFramesPerCase);
