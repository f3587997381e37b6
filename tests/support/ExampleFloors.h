#pragma once

#include <vector>

#include "tests/support/FakeKit.h"

// The generator's draws of two known floors, shared by the grid's and the play scene's tests.

// Six rooms in blocks 2, 4, 7, 9, 11 and 13, all joined in one region of 289 open cells.
inline const std::vector<FakeKit::Draw> SIX_ROOM_DRAWS = {
    {5, 1},  {4, 2}, {14, 0},  {14, 7}, {4, 4},  {14, 2}, {4, 0},  {14, 7},
    {14, 9}, {4, 1}, {14, 11}, {4, 3},  {14, 4}, {4, 2},  {14, 13}};

// Five rooms in blocks 5, 1, 3, 13 and 12; the room of block 5 is cut off (16 and 219 cells).
inline const std::vector<FakeKit::Draw> FIVE_ROOM_DRAWS = {
    {5, 0}, {4, 0}, {14, 5}, {4, 2}, {14, 1}, {4, 4}, {14, 3}, {4, 1}, {14, 13}, {4, 3}, {14, 12}};
