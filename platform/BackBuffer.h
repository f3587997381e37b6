#pragma once

#include <cstdint>

#include "platform/Platform.h"

// The back screen's pixels: 32 bits each, 0x00RRGGBB, row after row, `width` to a row. All
// drawing lands here. They are the window's framebuffer or the kit's own block (BackScreen).
struct BackBuffer {
    std::uint32_t* pixels;
    int width;
    int height;
};

// The colour code of (r, g, b) in the back screen's format: the low 8 bits of each.
inline ColorCode packColor(int r, int g, int b) {
    return (static_cast<ColorCode>(r & 0xff) << 16) | (static_cast<ColorCode>(g & 0xff) << 8) |
           static_cast<ColorCode>(b & 0xff);
}

// Fills x1 <= x < x2, y1 <= y < y2 clipped to the buffer. An empty or inverted area draws
// nothing.
void fillArea(BackBuffer& buffer, int x1, int y1, int x2, int y2, ColorCode color);

// Only the one-pixel border of that area, clipped to the buffer.
void drawBorder(BackBuffer& buffer, int x1, int y1, int x2, int y2, ColorCode color);

// The whole area when `filled` is not 0, else its border. Inline, so that the kit's drawing call
// goes straight to the fill: the small map's 1,500 cells make the layers count.
inline void fillRectangle(BackBuffer& buffer, int x1, int y1, int x2, int y2, ColorCode color,
                          int filled) {
    if (filled != 0) {
        fillArea(buffer, x1, y1, x2, y2, color);
    } else {
        drawBorder(buffer, x1, y1, x2, y2, color);
    }
}
