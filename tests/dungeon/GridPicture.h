#pragma once

// Floors drawn as text for tests: one line per row, one character per column.
// '#' wall, '.' floor, 'P' player, 'E' enemy, 'G' goal.

#include <string>
#include <vector>

#include "dungeon/FloorGrid.h"

// A grid that is wall everywhere.
FloorGrid solidGrid();

// Writes the patch onto the grid with its top-left character at (left, top).
void paint(FloorGrid& grid, int left, int top, const std::vector<std::string>& patch);

// 30 lines of 50 characters, each ending in a newline.
std::string pictureOf(const FloorGrid& grid);

// The number of cells holding the code.
int countCells(const FloorGrid& grid, int code);
