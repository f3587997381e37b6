#pragma once

#include <cstdint>

#include "platform/Platform.h"

// The back screen: the kit's own block of 32-bit pixels, 0x00RRGGBB, row after row.
// All drawing lands here; presenting copies it to the window.
struct BackBuffer {
    std::uint32_t* pixels;
    int width;
    int height;
};

// The colour code of (r, g, b) in the back screen's format: the low 8 bits of each.
ColorCode packColor(int r, int g, int b);

// Fills x1 <= x < x2, y1 <= y < y2 clipped to the buffer, or only the one-pixel border of that
// area when `filled` is 0. An empty or inverted rectangle draws nothing.
void fillRectangle(BackBuffer& buffer, int x1, int y1, int x2, int y2, ColorCode color, int filled);
