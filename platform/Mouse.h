#pragma once

#include <cstdint>

// The game's mouse mask (bit 0 left, bit 1 right, bit 2 middle) from SDL's button mask.
int mouseButtonBits(std::uint32_t sdlButtons);
