/*
 * Generates thousands of floors from a seeded real random source. Each cell is checked against
 * properties rebuilt from the draws that produced its floor. roomsFromDraws replays the recorded
 * draws in generation's order to map every cell to its room or to NO_ROOM. brokenProperty checks
 * one cell against that map and the grid, and checkFloor stops a floor at its first broken cell.
 * Open regions are also counted per floor: one to three are accepted, and the share of split
 * floors is printed, not asserted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "dungeon/FloorGrid.h"
#include "tests/dungeon/OpenRegions.h"
#include "tests/support/FakeKit.h"

namespace {

#ifdef TARVOKIN_SANITIZED
constexpr int FLOORS = 5000;
#else
constexpr int FLOORS = 20000;
#endif

constexpr int NO_ROOM = -1;
using RoomMap = std::array<std::array<int, GRID_ROWS>, GRID_COLUMNS>;

// Reads the floor's rooms back from its recorded draws: the room count, then for each room
// a size and block draws until one is neither 0 nor a block already taken.
RoomMap roomsFromDraws(const std::vector<KitCall>& draws) {
    RoomMap rooms;
    for (auto& column : rooms) {
        column.fill(NO_ROOM);
    }
    std::size_t next = 0;
    // Checks each draw's argument against what the replay expects at that point. Past the end of
    // the record it fails and answers 0, so the replay can still finish.
    auto draw = [&](int n) {
        EXPECT_LT(next, draws.size());
        if (next >= draws.size()) {
            return 0;
        }
        EXPECT_EQ(draws[next].args[0], n) << "draw " << next;
        return static_cast<int>(draws[next++].args[1]);
    };
    const int count = draw(5) + 5;
    std::vector<int> taken;
    for (int room = 0; room < count; ++room) {
        const int size = draw(4) + 4;
        int block = draw(14);
        while (block == 0 || std::find(taken.begin(), taken.end(), block) != taken.end()) {
            block = draw(14);
        }
        taken.push_back(block);
        // Same offset as carveRoom: a room of size 6 sits 2 cells in from the block corner on both
        // axes.
        const int off = (10 - size) / 2;
        for (int x = 10 * (block % 5) + off; x < 10 * (block % 5) + off + size; ++x) {
            for (int y = 10 * (block / 5) + off; y < 10 * (block / 5) + off + size; ++y) {
                rooms[x][y] = room;
            }
        }
    }
    // Any draw left over means generation drew more than the room layout accounts for.
    EXPECT_EQ(next, draws.size()) << "generation made draws of its own";
    return rooms;
}

bool onRing(int x, int y) {
    return x == 0 || x == GRID_COLUMNS - 1 || y == 0 || y == GRID_ROWS - 1;
}

bool onCentreLine(int x, int y) {
    return x % 10 == 5 || y % 10 == 5;
}

// Looks at the eight cells round (x, y) and at the cell itself. The cell's own room is skipped by
// comparing room numbers, so rooms must keep at least one cell between them.
bool touchesAnotherRoom(const RoomMap& rooms, int x, int y) {
    for (int nx = x - 1; nx <= x + 1; ++nx) {
        for (int ny = y - 1; ny <= y + 1; ++ny) {
            if (nx >= 0 && nx < GRID_COLUMNS && ny >= 0 && ny < GRID_ROWS &&
                rooms[nx][ny] != NO_ROOM && rooms[nx][ny] != rooms[x][y]) {
                return true;
            }
        }
    }
    return false;
}

// Names the first broken property of a cell, or nothing.
const char* brokenProperty(const FloorGrid& grid, const RoomMap& rooms, int x, int y) {
    const int code = grid.cellAt(x, y);
    const bool inRoom = rooms[x][y] != NO_ROOM;
    if (code != CELL_WALL && code != CELL_FLOOR) {
        return "a code other than wall or floor";
    }
    // Checks run in order and the first one that fails names the property. The outer ring must be
    // wall and must never pass the room test.
    if (onRing(x, y) && (code != CELL_WALL || grid.isRoomCell(x, y))) {
        return "the outer ring is open or passes the room test";
    }
    // Block 0 is never chosen, so all of its cells stay wall.
    if (x < 10 && y < 10 && code != CELL_WALL) {
        return "the top-left block is open";
    }
    if (inRoom && (code != CELL_FLOOR || touchesAnotherRoom(rooms, x, y))) {
        return "a room cell is shut or touches another room";
    }
    // Open cells outside rooms are corridors, and these may lie only on a row or column whose
    // index ends in 5.
    if (code == CELL_FLOOR && !inRoom && !onCentreLine(x, y)) {
        return "an open cell outside the rooms lies off the centre lines";
    }
    if (code == CELL_FLOOR && grid.isRoomCell(x, y) != inRoom) {
        return inRoom ? "a room cell fails the room test" : "a corridor cell passes the room test";
    }
    return nullptr;
}

// Stops at the first broken property so that one bad floor does not flood the log.
bool checkFloor(const FloorGrid& grid, const RoomMap& rooms, int floor) {
    for (int x = 0; x < GRID_COLUMNS; ++x) {
        for (int y = 0; y < GRID_ROWS; ++y) {
            if (const char* broken = brokenProperty(grid, rooms, x, y)) {
                ADD_FAILURE() << "floor " << floor << ", cell " << x << ", " << y << ": " << broken;
                return false;
            }
        }
    }
    return true;
}

TEST(GeneratedFloors, HoldTheirShapeOverManySeededFloors) {
    resetKit();
    useRealRandom(7);
    int regionCounts[4] = {0, 0, 0, 0};
    for (int floor = 0; floor < FLOORS; ++floor) {
        kit().calls.clear();
        FloorGrid grid;
        grid.generateFloor();
        const RoomMap rooms = roomsFromDraws(kit().calls);
        ASSERT_TRUE(checkFloor(grid, rooms, floor));
        const std::size_t regions = openRegionSizes(grid).size();
        ASSERT_GE(regions, 1u);
        ASSERT_LE(regions, 3u) << "floor " << floor;
        // Indexed by region count; index 0 stays unused because at least one region is asserted.
        ++regionCounts[regions];
    }
    const int split = regionCounts[2] + regionCounts[3];
    std::printf("floors with more than one open region: %d of %d (%.2f%%; two: %d, three: %d)\n",
                split, FLOORS, 100.0 * split / FLOORS, regionCounts[2], regionCounts[3]);
}

}  // namespace
