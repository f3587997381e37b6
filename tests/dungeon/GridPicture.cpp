/*
 * Converts between the picture characters and the cell codes, and uses that conversion to build,
 * paint, render and count grids for tests. paint maps each character through codeOf into setCell.
 * pictureOf maps each cell back through symbolOf, one text line per row.
 */
#include "tests/dungeon/GridPicture.h"

#include <gtest/gtest.h>

namespace {

int codeOf(char symbol) {
    switch (symbol) {
        case '#':
            return CELL_WALL;
        case '.':
            return CELL_FLOOR;
        case 'P':
            return CELL_PLAYER;
        case 'E':
            return CELL_ENEMY;
        case 'G':
            return CELL_GOAL;
        default:
            // An unknown character records a non-fatal failure and paints wall, so the rest of the
            // patch is still written and the test goes on.
            ADD_FAILURE() << "no cell code for '" << symbol << "'";
            return CELL_WALL;
    }
}

char symbolOf(int code) {
    switch (code) {
        case CELL_WALL:
            return '#';
        case CELL_FLOOR:
            return '.';
        case CELL_PLAYER:
            return 'P';
        case CELL_ENEMY:
            return 'E';
        case CELL_GOAL:
            return 'G';
        default:
            // A code with no symbol shows up as '?' in a picture comparison instead of passing
            // silently as a known cell.
            return '?';
    }
}

}  // namespace

FloorGrid solidGrid() {
    FloorGrid grid;
    for (int x = 0; x < GRID_COLUMNS; ++x) {
        for (int y = 0; y < GRID_ROWS; ++y) {
            grid.setCell(x, y, CELL_WALL);
        }
    }
    return grid;
}

// Each patch row is written from its own start, so rows of different lengths paint ragged shapes.
void paint(FloorGrid& grid, int left, int top, const std::vector<std::string>& patch) {
    for (std::size_t dy = 0; dy < patch.size(); ++dy) {
        for (std::size_t dx = 0; dx < patch[dy].size(); ++dx) {
            grid.setCell(left + static_cast<int>(dx), top + static_cast<int>(dy),
                         codeOf(patch[dy][dx]));
        }
    }
}

std::string pictureOf(const FloorGrid& grid) {
    std::string picture;
    // Rows are the outer loop here, unlike the x-major loops elsewhere, so the text reads top to
    // bottom like the grid.
    for (int y = 0; y < GRID_ROWS; ++y) {
        for (int x = 0; x < GRID_COLUMNS; ++x) {
            picture += symbolOf(grid.cellAt(x, y));
        }
        picture += '\n';
    }
    return picture;
}

int countCells(const FloorGrid& grid, int code) {
    int count = 0;
    for (int x = 0; x < GRID_COLUMNS; ++x) {
        for (int y = 0; y < GRID_ROWS; ++y) {
            count += grid.cellAt(x, y) == code ? 1 : 0;
        }
    }
    return count;
}
