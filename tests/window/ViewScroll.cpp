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
