#pragma once

// The whole-floor map that the game shows while C is held, read back from a screenshot: 50 x 30
// cells of 10 pixels from the top-left corner, walls and enemies green, floor and goal black,
// the player a blue square.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "xdriver/Screenshot.h"

constexpr int GRID_COLUMNS = 50;
constexpr int GRID_ROWS = 30;
constexpr int MAP_CELL_PIXELS = 10;
constexpr int MAP_RIGHT = GRID_COLUMNS * MAP_CELL_PIXELS;
constexpr int MAP_BOTTOM = GRID_ROWS * MAP_CELL_PIXELS;
// The top-left 10 x 10 cells lie outside every room and corridor, so they are wall on any floor.
constexpr int MAP_WALL_CORNER = 100;

// A cell's green is its code times 255, kept to the low 8 bits: 255, 0, 254, 253 and 1; the
// player's cell is then covered in blue.
constexpr std::uint32_t MAP_WALL = 0x00FF00;
constexpr std::uint32_t MAP_FLOOR = 0x000000;
constexpr std::uint32_t MAP_ENEMY = 0x00FD00;
constexpr std::uint32_t MAP_GOAL = 0x000100;
constexpr std::uint32_t MAP_PLAYER = 0x0000FF;

enum class MapCell { Wall, Floor, Enemy, Goal, Player };

struct FloorMap {
    std::vector<MapCell> cells;  // column by column: column x GRID_ROWS + row
    int playerX = -1;
    int playerY = -1;

    MapCell at(int x, int y) const { return cells[static_cast<std::size_t>(x) * GRID_ROWS + y]; }
    bool onGrid(int x, int y) const {
        return x >= 0 && x < GRID_COLUMNS && y >= 0 && y < GRID_ROWS;
    }
    int count(MapCell what) const;
};

// The top-left 100 x 100 pixels all in the walls' green.
bool showsMapCorner(const Screenshot& shot);

// Every cell of one colour that a cell can have, exactly one cell blue; none otherwise, with
// `why` saying what is wrong.
std::optional<FloorMap> readFloorMap(const Screenshot& shot, std::string& why);
