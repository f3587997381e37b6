/*
 * Finds the groups of non-wall cells joined through their sides. openRegionSizes scans every cell
 * and starts floodFrom at each open cell not yet marked in the shared Seen array. Each fill marks
 * its whole group, so every open cell is counted in exactly one size.
 */
#include "tests/dungeon/OpenRegions.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

using Seen = std::array<std::array<bool, GRID_ROWS>, GRID_COLUMNS>;

bool isOpen(const FloorGrid& grid, int x, int y) {
    // Cells off the grid count as closed, so a neighbour is bounds-checked before seen is indexed.
    return x >= 0 && x < GRID_COLUMNS && y >= 0 && y < GRID_ROWS && grid.cellAt(x, y) != CELL_WALL;
}

// The caller must pass an open, unseen start cell. A cell is marked when pushed rather than when
// popped, so it is never pushed twice and size counts it once.
int floodFrom(const FloorGrid& grid, int x0, int y0, Seen& seen) {
    std::vector<std::pair<int, int>> pending{{x0, y0}};
    seen[x0][y0] = true;
    int size = 0;
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        ++size;
        // Only the four side neighbours are tried. Two floor cells touching only at a corner give
        // two regions of size 1.
        const std::pair<int, int> sides[] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& [nx, ny] : sides) {
            if (isOpen(grid, nx, ny) && !seen[nx][ny]) {
                seen[nx][ny] = true;
                pending.emplace_back(nx, ny);
            }
        }
    }
    return size;
}

}  // namespace

std::vector<int> openRegionSizes(const FloorGrid& grid) {
    Seen seen{};
    std::vector<int> sizes;
    for (int x = 0; x < GRID_COLUMNS; ++x) {
        for (int y = 0; y < GRID_ROWS; ++y) {
            if (isOpen(grid, x, y) && !seen[x][y]) {
                sizes.push_back(floodFrom(grid, x, y, seen));
            }
        }
    }
    // Sorting makes the result independent of scan order; an all-wall grid gives an empty vector.
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}
