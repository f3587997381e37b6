#include "tests/window/ViewScroll.h"

#include "tests/window/PlayView.h"

namespace {

bool staysInPlace(int x, int y) {
    return inPlayerSquare(x, y) || nearCounter(x, y);
}

bool showsAnEnemy(const Screenshot& rest, const Screenshot& shot, int rx, int ry, int x, int y) {
    return rest.at(rx, ry) == VIEW_ENEMY || shot.at(x, y) == VIEW_ENEMY;
}

// Checks row by row, so that a wrong shift fails at the first cell edge it meets.
bool showsShifted(const Screenshot& rest, const Screenshot& shot, int sx, int sy,
                  bool pastEnemies) {
    for (int y = 0; y < shot.height; ++y) {
        const int ry = y + sy;
        if (ry < 0 || ry >= rest.height) {
            continue;
        }
        for (int x = 0; x < shot.width; ++x) {
            const int rx = x + sx;
            if (rx < 0 || rx >= rest.width || staysInPlace(x, y) || staysInPlace(rx, ry)) {
                continue;
            }
            if (shot.at(x, y) != rest.at(rx, ry) &&
                !(pastEnemies && showsAnEnemy(rest, shot, rx, ry, x, y))) {
                return false;
            }
        }
    }
    return true;
}

// The player's square and the counter stay in place while the view moves along a step's line,
// so an edge in their rows (or columns) could come to lie under them.
bool inLineOfWhatStays(int x, int y, int dx) {
    return dx != 0 ? inPlayerSquare(PLAYER_LEFT, y) || nearCounter(0, y)
                   : inPlayerSquare(x, PLAYER_TOP) || nearCounter(x, 0);
}

// The pixel `a` along the step's line and `c` across it.
std::uint32_t pixelAt(const Screenshot& rest, int dx, int a, int c) {
    return dx != 0 ? rest.at(a, c) : rest.at(c, a);
}

// One colour over a cell's length of the line from `a` on.
bool plainOver(const Screenshot& rest, int dx, int a, int c) {
    for (int i = 1; i < VIEW_CELL_PIXELS; ++i) {
        if (pixelAt(rest, dx, a + i, c) != pixelAt(rest, dx, a, c)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<int> viewScroll(const Screenshot& rest, const Screenshot& shot, int dx, int dy) {
    if (rest.width != shot.width || rest.height != shot.height || shot.width == 0) {
        return std::nullopt;
    }
    std::optional<int> found;
    for (int s = 0; s <= VIEW_CELL_PIXELS; ++s) {
        if (showsShifted(rest, shot, dx * s, dy * s, false)) {
            if (found) {
                return std::nullopt;
            }
            found = s;
        }
    }
    // The enemies take their turn in the frame after the step has ended, which a screenshot on a
    // busy machine may be the first to show: one cell on, but for where enemies stand.
    if (!found && showsShifted(rest, shot, dx * VIEW_CELL_PIXELS, dy * VIEW_CELL_PIXELS, true)) {
        found = VIEW_CELL_PIXELS;
    }
    return found;
}

bool scrollReadable(const Screenshot& rest, int dx, int dy) {
    // A cell edge across the step between two cells of one colour each: scrolled by s, it is seen
    // s pixels on and at no other scroll from 0 to a cell, whatever comes into view.
    const int along = dx != 0 ? rest.width : rest.height;
    const int across = dx != 0 ? rest.height : rest.width;
    if (dx == dy || along < 2 * VIEW_CELL_PIXELS) {
        return false;
    }
    for (int a = VIEW_CELL_PIXELS; a + VIEW_CELL_PIXELS <= along; a += VIEW_CELL_PIXELS) {
        for (int c = 0; c < across; ++c) {
            const int x = dx != 0 ? a : c;
            const int y = dx != 0 ? c : a;
            if (!inLineOfWhatStays(x, y, dx) &&
                pixelAt(rest, dx, a, c) != pixelAt(rest, dx, a - 1, c) &&
                plainOver(rest, dx, a - VIEW_CELL_PIXELS, c) && plainOver(rest, dx, a, c)) {
                return true;
            }
        }
    }
    return false;
}
