#include "platform/BackBuffer.h"

#include <algorithm>
#include <cstring>
#include <iterator>

ColorCode packColor(int r, int g, int b) {
    return (static_cast<ColorCode>(r & 0xff) << 16) | (static_cast<ColorCode>(g & 0xff) << 8) |
           static_cast<ColorCode>(b & 0xff);
}

namespace {

constexpr int PIXELS_PER_STORE = 4;  // 16 bytes
constexpr int WIDE_ROW = 16;

// One row of `count` pixels, at least four, in 16-byte stores, the last one overlapping the one
// before it when the count is not a multiple of four. A plain pixel loop is not vectorised at
// every optimisation level, and a memcpy per row costs more than the pixels themselves in the
// small map's 1,500 cells of 10 pixels. Wide rows (the view's 64-pixel cells) take two stores a
// step, or the loop itself would cost as much as the stores.
void fillRow(std::uint32_t* row, int count, const std::uint32_t (&eight)[2 * PIXELS_PER_STORE]) {
    int x = 0;
    if (count >= WIDE_ROW) {
        for (; x + 2 * PIXELS_PER_STORE <= count; x += 2 * PIXELS_PER_STORE) {
            std::memcpy(row + x, eight, sizeof eight);
        }
    }
    for (; x + PIXELS_PER_STORE <= count; x += PIXELS_PER_STORE) {
        std::memcpy(row + x, eight, sizeof eight / 2);
    }
    if (x < count) {
        std::memcpy(row + count - PIXELS_PER_STORE, eight, sizeof eight / 2);
    }
}

// Fills a rectangle given in half-open coordinates, clipped to the buffer.
void fillClipped(BackBuffer& buffer, int x1, int y1, int x2, int y2, ColorCode color) {
    const int left = std::max(x1, 0);
    const int top = std::max(y1, 0);
    const int right = std::min(x2, buffer.width);
    const int bottom = std::min(y2, buffer.height);
    if (left >= right || top >= bottom) {
        return;
    }
    const int count = right - left;
    std::uint32_t* row = buffer.pixels + static_cast<long>(top) * buffer.width + left;
    if (count < PIXELS_PER_STORE) {
        for (int y = top; y < bottom; ++y, row += buffer.width) {
            std::fill(row, row + count, color);
        }
        return;
    }
    std::uint32_t eight[2 * PIXELS_PER_STORE];
    std::fill(std::begin(eight), std::end(eight), color);
    for (int y = top; y < bottom; ++y, row += buffer.width) {
        fillRow(row, count, eight);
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
