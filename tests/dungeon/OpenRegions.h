#pragma once

#include <vector>

#include "dungeon/FloorGrid.h"

// The sizes, smallest first, of the groups of open cells joined through their sides.
std::vector<int> openRegionSizes(const FloorGrid& grid);
