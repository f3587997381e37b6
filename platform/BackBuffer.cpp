#include "platform/BackBuffer.h"

#include <algorithm>
#include <cstring>

ColorCode packColor(int r, int g, int b) {
    return (static_cast<ColorCode>(r & 0xff) << 16) | (static_cast<ColorCode>(g & 0xff) << 8) |
           static_cast<ColorCode>(b & 0xff);
}

namespace {

// Fills a rectangle given in half-open coordinates, clipped to the buffer.
void fillClipped(BackBuffer& buffer, int x1, int y1, int x2, int y2, ColorCode color) {
    const int left = std::max(x1, 0);
    const int top = std::max(y1, 0);
    const int right = std::min(x2, buffer.width);
    const int bottom = std::min(y2, buffer.height);
    if (left >= right || top >= bottom) {
        return;
    }
    // One row filled pixel by pixel, then copied: memcpy runs several times faster than a
    // pixel loop over the whole screen, which is filled every frame.
    std::uint32_t* first = buffer.pixels + static_cast<long>(top) * buffer.width + left;
    const std::size_t rowBytes = static_cast<std::size_t>(right - left) * sizeof *first;
    std::fill(first, first + (right - left), color);
    for (int y = top + 1; y < bottom; ++y) {
        std::memcpy(buffer.pixels + static_cast<long>(y) * buffer.width + left, first, rowBytes);
    }
}

}  // namespace

void fillRectangle(BackBuffer& buffer, int x1, int y1, int x2, int y2, ColorCode color,
                   int filled) {
    if (x1 >= x2 || y1 >= y2) {
        return;
    }
    if (filled != 0) {
        fillClipped(buffer, x1, y1, x2, y2, color);
        return;
    }
    // The border: top and bottom rows, then the left and right columns between them.
    // Each is one pixel wide; a rectangle one pixel high or wide is a single line.
    // x1 < x2 and y1 < y2, so none of the +1 and -1 below can overflow.
    fillClipped(buffer, x1, y1, x2, y1 + 1, color);
    if (y2 - 1 > y1) {
        fillClipped(buffer, x1, y2 - 1, x2, y2, color);
    }
    fillClipped(buffer, x1, y1 + 1, x1 + 1, y2 - 1, color);
    if (x2 - 1 > x1) {
        fillClipped(buffer, x2 - 1, y1 + 1, x2, y2 - 1, color);
    }
}
