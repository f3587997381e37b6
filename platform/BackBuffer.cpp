#include "platform/BackBuffer.h"

#include <algorithm>
#include <cstring>

namespace {

// Four pixels, one 16-byte store. A plain pixel loop is not vectorised at every optimisation
// level, and a memcpy per row costs more than the pixels themselves in the small map's 1,500
// cells of 10 pixels. The four are kept in a register: copied from an array, they were loaded
// again for every row.
using Four = std::uint32_t __attribute__((vector_size(16)));
constexpr int PIXELS_PER_STORE = 4;

void store(std::uint32_t* at, Four four) {
    std::memcpy(at, &four, sizeof four);
}

// Rows of 4 to 16 pixels in STORES stores each, the last one ending at the row's end and
// overlapping the one before it when the count is not a multiple of four. Which stores a row
// takes is settled once for the whole rectangle, not again on every row.
template <int STORES>
void fillNarrowRows(std::uint32_t* row, int count, int rows, long stride, Four four) {
    std::uint32_t* const end = row + rows * stride;
    const int last = count - PIXELS_PER_STORE;
    for (; row != end; row += stride) {
        store(row, four);
        if constexpr (STORES >= 3) {
            store(row + PIXELS_PER_STORE, four);
        }
        if constexpr (STORES >= 4) {
            store(row + 2 * PIXELS_PER_STORE, four);
        }
        store(row + last, four);
    }
}

// Rows of more than 16 pixels (the view's 64-pixel cells): two stores a step, or the loop itself
// would cost as much as the stores, then at most one more and the overlapping last one.
void fillWideRows(std::uint32_t* row, int count, int rows, long stride, Four four) {
    std::uint32_t* const end = row + rows * stride;
    for (; row != end; row += stride) {
        int x = 0;
        for (; x + 2 * PIXELS_PER_STORE <= count; x += 2 * PIXELS_PER_STORE) {
            store(row + x, four);
            store(row + x + PIXELS_PER_STORE, four);
        }
        if (x + PIXELS_PER_STORE <= count) {
            store(row + x, four);
            x += PIXELS_PER_STORE;
        }
        if (x < count) {
            store(row + count - PIXELS_PER_STORE, four);
        }
    }
}

void fillShortRows(std::uint32_t* row, int count, int rows, long stride, std::uint32_t color) {
    std::uint32_t* const end = row + rows * stride;
    for (; row != end; row += stride) {
        std::fill(row, row + count, color);
    }
}

}  // namespace

void fillArea(BackBuffer& buffer, int x1, int y1, int x2, int y2, ColorCode color) {
    const int left = std::max(x1, 0);
    const int top = std::max(y1, 0);
    const int right = std::min(x2, buffer.width);
    const int bottom = std::min(y2, buffer.height);
    if (left >= right || top >= bottom) {
        return;
    }
    const int count = right - left;
    const int rows = bottom - top;
    const long stride = buffer.width;
    std::uint32_t* const row = buffer.pixels + top * stride + left;
    const Four four = {color, color, color, color};
    if (count < PIXELS_PER_STORE) {
        fillShortRows(row, count, rows, stride, color);
    } else if (count <= 2 * PIXELS_PER_STORE) {
        fillNarrowRows<2>(row, count, rows, stride, four);
    } else if (count <= 3 * PIXELS_PER_STORE) {
        fillNarrowRows<3>(row, count, rows, stride, four);
    } else if (count <= 4 * PIXELS_PER_STORE) {
        fillNarrowRows<4>(row, count, rows, stride, four);
    } else {
        fillWideRows(row, count, rows, stride, four);
    }
}

void drawBorder(BackBuffer& buffer, int x1, int y1, int x2, int y2, ColorCode color) {
    if (x1 >= x2 || y1 >= y2) {
        return;
    }
    // The top and bottom rows, then the left and right columns between them. Each is one pixel
    // wide; a rectangle one pixel high or wide is a single line.
    // x1 < x2 and y1 < y2, so none of the +1 and -1 below can overflow.
    fillArea(buffer, x1, y1, x2, y1 + 1, color);
    if (y2 - 1 > y1) {
        fillArea(buffer, x1, y2 - 1, x2, y2, color);
    }
    fillArea(buffer, x1, y1 + 1, x1 + 1, y2 - 1, color);
    if (x2 - 1 > x1) {
        fillArea(buffer, x2 - 1, y1 + 1, x2, y2 - 1, color);
    }
}
