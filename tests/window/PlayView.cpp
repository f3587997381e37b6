/*
 * Reads the play screen from a screenshot by exact 0xRRGGBB colours: the player's blue square and
 * the one-pixel ring around it, the counter's red pixels against the colour at (1, 1), and whether
 * a 64-pixel view cell is one colour. Every check reads the fixed boxes from PlayView.h, and only
 * showsPlayerSquare checks the screenshot's size first.
 */
#include "tests/window/PlayView.h"

namespace {

constexpr int COUNTER_MARGIN = 24;

// Clearly red: well more red than green or blue, as red text is on any background.
bool isClearRed(std::uint32_t pixel) {
    // Red must beat both green and blue by at least 128: 0xFF0000 passes, and 0xFF8080 fails
    // because 255 is less than 128 + 128.
    const int r = static_cast<int>((pixel >> 16) & 0xFF);
    const int g = static_cast<int>((pixel >> 8) & 0xFF);
    const int b = static_cast<int>(pixel & 0xFF);
    return r >= g + 0x80 && r >= b + 0x80;
}

bool bordersPlayerSquare(int x, int y) {
    // The one-pixel ring just outside the square: columns 319 and 384 over rows 255 to 320, and
    // rows 255 and 320 over columns 319 to 384.
    const bool besideColumns = x == PLAYER_LEFT - 1 || x == PLAYER_RIGHT;
    const bool besideRows = y == PLAYER_TOP - 1 || y == PLAYER_BOTTOM;
    return (besideColumns && y >= PLAYER_TOP - 1 && y <= PLAYER_BOTTOM) ||
           (besideRows && x >= PLAYER_LEFT - 1 && x <= PLAYER_RIGHT);
}

}  // namespace

bool inPlayerSquare(int x, int y) {
    return x >= PLAYER_LEFT && x < PLAYER_RIGHT && y >= PLAYER_TOP && y < PLAYER_BOTTOM;
}

bool nearCounter(int x, int y) {
    // With the margin of 24, this is every pixel left of x = 88 and above y = 54.
    return x < COUNTER_RIGHT + COUNTER_MARGIN && y < COUNTER_BOTTOM + COUNTER_MARGIN;
}

bool showsPlayerSquare(const Screenshot& shot) {
    // The ring reaches x = 384 and y = 320, so a smaller screenshot cannot show the square.
    if (shot.width <= PLAYER_RIGHT || shot.height <= PLAYER_BOTTOM) {
        return false;
    }
    for (int y = PLAYER_TOP - 1; y <= PLAYER_BOTTOM; ++y) {
        for (int x = PLAYER_LEFT - 1; x <= PLAYER_RIGHT; ++x) {
            const bool blue = shot.at(x, y) == VIEW_PLAYER;
            if ((inPlayerSquare(x, y) && !blue) || (bordersPlayerSquare(x, y) && blue)) {
                return false;
            }
        }
    }
    return true;
}

std::uint32_t counterBackground(const Screenshot& shot) {
    return shot.at(1, 1);
}

int counterRedPixels(const Screenshot& shot) {
    const std::uint32_t background = counterBackground(shot);
    int red = 0;
    for (int y = COUNTER_TOP; y < COUNTER_BOTTOM; ++y) {
        for (int x = COUNTER_LEFT; x < COUNTER_RIGHT; ++x) {
            const std::uint32_t pixel = shot.at(x, y);
            red += pixel != background && isClearRed(pixel) ? 1 : 0;
        }
    }
    return red;
}

int markedPixelsBeforeCounter(const Screenshot& shot) {
    const std::uint32_t background = counterBackground(shot);
    int marked = 0;
    for (int y = 0; y < VIEW_CELL_PIXELS; ++y) {
        for (int x = 0; x < VIEW_CELL_PIXELS; ++x) {
            // An L-shaped strip: the ten left columns and the ten top rows of the cell.
            const bool before = x < COUNTER_LEFT || y < COUNTER_TOP;
            marked += before && shot.at(x, y) != background ? 1 : 0;
        }
    }
    return marked;
}

std::optional<std::uint32_t> viewCellColour(const Screenshot& shot, int column, int row) {
    const int left = column * VIEW_CELL_PIXELS;
    const int top = row * VIEW_CELL_PIXELS;
    // Cell (5, 4) starts at (320, 256), the player's square; a single pixel unlike the top-left
    // one gives none.
    const std::uint32_t colour = shot.at(left, top);
    for (int y = top; y < top + VIEW_CELL_PIXELS; ++y) {
        for (int x = left; x < left + VIEW_CELL_PIXELS; ++x) {
            if (shot.at(x, y) != colour) {
                return std::nullopt;
            }
        }
    }
    return colour;
}
