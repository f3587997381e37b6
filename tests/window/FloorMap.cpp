#include "tests/window/FloorMap.h"

#include <algorithm>

namespace {

std::optional<MapCell> cellOfColour(std::uint32_t colour) {
    switch (colour) {
        case MAP_WALL:
            return MapCell::Wall;
        case MAP_FLOOR:
            return MapCell::Floor;
        case MAP_ENEMY:
            return MapCell::Enemy;
        case MAP_GOAL:
            return MapCell::Goal;
        case MAP_PLAYER:
            return MapCell::Player;
        default:
            return std::nullopt;
    }
}

// The colour of the map's cell (x, y), if its 10 x 10 square is of one colour.
std::optional<std::uint32_t> uniformColour(const Screenshot& shot, int x, int y) {
    const int left = x * MAP_CELL_PIXELS;
    const int top = y * MAP_CELL_PIXELS;
    const std::uint32_t colour = shot.at(left, top);
    for (int py = top; py < top + MAP_CELL_PIXELS; ++py) {
        for (int px = left; px < left + MAP_CELL_PIXELS; ++px) {
            if (shot.at(px, py) != colour) {
                return std::nullopt;
            }
        }
    }
    return colour;
}

std::string cellName(int x, int y) {
    return "cell (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

}  // namespace

int FloorMap::count(MapCell what) const {
    return static_cast<int>(std::count(cells.begin(), cells.end(), what));
}

bool showsMapCorner(const Screenshot& shot) {
    if (shot.width < MAP_WALL_CORNER || shot.height < MAP_WALL_CORNER) {
        return false;
    }
    for (int y = 0; y < MAP_WALL_CORNER; ++y) {
        for (int x = 0; x < MAP_WALL_CORNER; ++x) {
            if (shot.at(x, y) != MAP_WALL) {
                return false;
            }
        }
    }
    return true;
}

std::optional<FloorMap> readFloorMap(const Screenshot& shot, std::string& why) {
    if (shot.width < MAP_RIGHT || shot.height < MAP_BOTTOM) {
        why = "the screenshot is smaller than the map";
        return std::nullopt;
    }
    FloorMap map;
    for (int x = 0; x < GRID_COLUMNS; ++x) {
        for (int y = 0; y < GRID_ROWS; ++y) {
            const std::optional<std::uint32_t> colour = uniformColour(shot, x, y);
            const std::optional<MapCell> cell = colour ? cellOfColour(*colour) : std::nullopt;
            if (!cell) {
                why = cellName(x, y) + " is not of one map colour";
                return std::nullopt;
            }
            if (*cell == MapCell::Player) {
                map.playerX = x;
                map.playerY = y;
            }
            map.cells.push_back(*cell);
        }
    }
    if (map.count(MapCell::Player) != 1) {
        why = std::to_string(map.count(MapCell::Player)) + " blue cells instead of one";
        return std::nullopt;
    }
    return map;
}
