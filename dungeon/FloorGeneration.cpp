#include <cstddef>
#include <vector>

#include "dungeon/FloorGrid.h"
#include "dungeon/SortAscending.h"
#include "platform/Platform.h"

namespace {

// The grid is cut into 5 x 3 blocks of 10 x 10 cells; each room sits in a block of its own.
constexpr int BLOCK_CELLS = 10;
constexpr int BLOCK_COLUMNS = 5;
constexpr int BLOCK_CENTRE = 5;
constexpr int LAST_BLOCK = 14;

// Five to ten rooms, each 4 to 8 cells a side.
constexpr int MIN_ROOMS = 5;
constexpr int EXTRA_ROOMS = 5;
constexpr int MIN_ROOM_SIZE = 4;
constexpr int EXTRA_ROOM_SIZE = 4;

int centreColumn(int block) {
    return BLOCK_CELLS * FloorGrid::blockCol(block) + BLOCK_CENTRE;
}

int centreRow(int block) {
    return BLOCK_CELLS * FloorGrid::blockRow(block) + BLOCK_CENTRE;
}

bool holds(const int* blocks, int n, int block) {
    for (int i = 0; i < n; ++i) {
        if (blocks[i] == block) {
            return true;
        }
    }
    return false;
}

void fillWithWall(FloorGrid& grid) {
    for (int x = 0; x < GRID_COLUMNS; ++x) {
        for (int y = 0; y < GRID_ROWS; ++y) {
            grid.setCell(x, y, CELL_WALL);
        }
    }
}

// Joins two rooms that follow each other in block order, if they share a block row, along
// that block row's centre row: from a's centre to the cell before b's centre, in two halves.
void carveHorizontalCorridor(FloorGrid& grid, int a, int b) {
    if (FloorGrid::blockRow(a) != FloorGrid::blockRow(b)) {
        return;
    }
    const int d = FloorGrid::blockCol(b) - FloorGrid::blockCol(a);
    const int y = centreRow(b);
    const int xa = centreColumn(a);
    const int xb = centreColumn(b);
    const int m = BLOCK_CELLS * FloorGrid::blockCol(a) + ((d - 1) * BLOCK_CELLS) / 2 + BLOCK_CELLS;
    grid.carveLine(xa, y, m, y);
    grid.carveLine(m, y, xb, y);
}

// Opens the walls in a room's centre column between the room and the nearest open cell
// above it, or else below it.
void carveVerticalCorridor(FloorGrid& grid, int block) {
    const int cx = centreColumn(block);
    const int cy = centreRow(block);
    const int t = grid.nearestOpenRow(cx, cy);
    if (t > cy) {
        grid.carveLine(cx, cy, cx, t);
    } else {
        grid.carveLine(cx, t, cx, cy);
    }
}

}  // namespace

void FloorGrid::generateFloor() {
    const int n = GetRandomUpTo(EXTRA_ROOMS) + MIN_ROOMS;
    const auto count = static_cast<std::size_t>(n);
    std::vector<int> sizes(count);
    // Entries not chosen yet hold 0, which pickBlock refuses like a taken block: block 0
    // never holds a room.
    std::vector<int> blocks(count, 0);
    for (int i = 0; i < n; ++i) {
        sizes[i] = GetRandomUpTo(EXTRA_ROOM_SIZE) + MIN_ROOM_SIZE;
        blocks[i] = pickBlock(blocks.data(), n);
    }
    fillWithWall(*this);
    for (int i = 0; i < n; ++i) {
        carveRoom(blocks[i], sizes[i]);
    }
    connectRooms(blocks.data(), n);
}

int FloorGrid::pickBlock(const int* blocks, int n) {
    for (;;) {
        const int r = GetRandomUpTo(LAST_BLOCK);
        if (!holds(blocks, n, r)) {
            return r;
        }
    }
}

void FloorGrid::carveRoom(int block, int size) {
    const int row = block / BLOCK_COLUMNS;
    const int col = block - BLOCK_COLUMNS * row;
    const int off = (BLOCK_CELLS - size) / 2;
    const int left = BLOCK_CELLS * col + off;
    const int top = BLOCK_CELLS * row + off;
    for (int x = left; x < left + size; ++x) {
        for (int y = top; y < top + size; ++y) {
            cells[x][y] = CELL_FLOOR;
        }
    }
}

void FloorGrid::connectRooms(int* blocks, int n) {
    sortAscending(blocks, n);
    for (int i = 0; i + 1 < n; ++i) {
        carveHorizontalCorridor(*this, blocks[i], blocks[i + 1]);
    }
    for (int k = 0; k < n; ++k) {
        carveVerticalCorridor(*this, blocks[k]);
    }
}

// Opens (x1, y) for y1 <= y < y2 when x1 == x2, else (x, y1) for x1 <= x < x2.
void FloorGrid::carveLine(int x1, int y1, int x2, int y2) {
    if (x1 == x2) {
        for (int y = y1; y < y2; ++y) {
            cells[x1][y] = CELL_FLOOR;
        }
        return;
    }
    for (int x = x1; x < x2; ++x) {
        cells[x][y1] = CELL_FLOOR;
    }
}

// Walks column x past the open run through (x, y), then past the walls beyond it, and gives
// the first open row found: upward first (row 0 is never looked at), then downward; else y.
int FloorGrid::nearestOpenRow(int x, int y) const {
    int i = y;
    while (i > 0 && cells[x][i] == CELL_FLOOR) {
        --i;
    }
    while (i > 0) {
        if (cells[x][i] == CELL_FLOOR) {
            return i;
        }
        --i;
    }
    i = y;
    while (i < GRID_ROWS && cells[x][i] == CELL_FLOOR) {
        ++i;
    }
    while (i < GRID_ROWS) {
        if (cells[x][i] == CELL_FLOOR) {
            return i;
        }
        ++i;
    }
    return y;
}

int FloorGrid::blockCol(int block) {
    return block - BLOCK_COLUMNS * blockRow(block);
}

int FloorGrid::blockRow(int block) {
    return block / BLOCK_COLUMNS;
}
