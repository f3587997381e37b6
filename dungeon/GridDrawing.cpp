#include "dungeon/FloorGrid.h"
#include "platform/Platform.h"

namespace {

// The view: 64-pixel cells, one spare column and row on each side for the scrolling.
constexpr int VIEW_CELL_PIXELS = 64;
constexpr int VIEW_COLUMNS_LEFT = 6;
constexpr int VIEW_COLUMNS_RIGHT = 6;
constexpr int VIEW_ROWS_ABOVE = 5;
constexpr int VIEW_ROWS_BELOW = 5;

// The whole-floor map: 10-pixel cells from the screen's top-left corner.
constexpr int MAP_CELL_PIXELS = 10;
constexpr int MAP_GREEN_PER_CODE = 255;

void drawViewCell(int code, int left, int top) {
    const ColorCode color =
        code == CELL_WALL ? MakeColorCode(128, 0, 0) : MakeColorCode(255, 255, 255);
    DrawRectangle(left, top, left + VIEW_CELL_PIXELS, top + VIEW_CELL_PIXELS, color, 1);
}

void drawMapSquare(int column, int row, ColorCode color) {
    const int left = column * MAP_CELL_PIXELS;
    const int top = row * MAP_CELL_PIXELS;
    DrawRectangle(left, top, left + MAP_CELL_PIXELS, top + MAP_CELL_PIXELS, color, 1);
}

}  // namespace

// The player's cell lands at screen column 5, row 4, whose top-left corner is the screen's
// centre. Cells beyond the grid are not drawn, so the white background shows there.
void FloorGrid::drawView(int px, int py, int ox, int oy) const {
    int c = -1;
    for (int i = px - VIEW_COLUMNS_LEFT; i < px + VIEW_COLUMNS_RIGHT && i < GRID_COLUMNS; ++i) {
        int d = -1;
        for (int j = py - VIEW_ROWS_ABOVE; j < py + VIEW_ROWS_BELOW && j < GRID_ROWS; ++j) {
            if (i >= 0 && j >= 0) {
                drawViewCell(cells[i][j], c * VIEW_CELL_PIXELS + ox, d * VIEW_CELL_PIXELS + oy);
            }
            ++d;
        }
        ++c;
    }
}

// The green is the cell code times 255, which the kit cuts to its low 8 bits.
void FloorGrid::drawFullMap(int px, int py) const {
    for (int i = 0; i < GRID_COLUMNS; ++i) {
        for (int j = 0; j < GRID_ROWS; ++j) {
            drawMapSquare(i, j, MakeColorCode(0, cells[i][j] * MAP_GREEN_PER_CODE, 0));
        }
    }
    drawMapSquare(px, py, MakeColorCode(0, 0, 255));
}
