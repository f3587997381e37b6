#include "dungeon/FloorGrid.h"
#include "platform/Platform.h"

namespace {

// For the room test, positions beyond the edge count as rock and are never read.
bool isWall(const FloorGrid& grid, int column, int row) {
    if (column < 0 || column >= GRID_COLUMNS || row < 0 || row >= GRID_ROWS) {
        return true;
    }
    return grid.cellAt(column, row) == CELL_WALL;
}

}  // namespace

int FloorGrid::cellAt(int column, int row) const {
    return cells[column][row];
}

void FloorGrid::setCell(int column, int row, int code) {
    cells[column][row] = code;
}

// A corridor is one cell wide, so one of its cells has rock on both sides across it, or,
// where corridors meet, rock on all four diagonals; every cell of a room has an open
// neighbour in each of those directions.
bool FloorGrid::isRoomCell(int column, int row) const {
    const int c = column;
    const int r = row;
    if (isWall(*this, c, r - 1) && isWall(*this, c, r + 1)) {
        return false;
    }
    if (isWall(*this, c - 1, r) && isWall(*this, c + 1, r)) {
        return false;
    }
    if (isWall(*this, c - 1, r - 1) && isWall(*this, c - 1, r + 1) && isWall(*this, c + 1, r - 1) &&
        isWall(*this, c + 1, r + 1)) {
        return false;
    }
    return true;
}

// Every attempt draws a column and a row, so how many attempts fail shapes all later draws.
void FloorGrid::placeOnFreeCell(int& column, int& row, int code) {
    for (;;) {
        column = GetRandomUpTo(GRID_COLUMNS - 1);
        row = GetRandomUpTo(GRID_ROWS - 1);
        if (cellAt(column, row) == CELL_FLOOR && isRoomCell(column, row)) {
            setCell(column, row, code);
            return;
        }
    }
}
