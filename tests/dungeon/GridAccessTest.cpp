/*
 * Checks FloorGrid's cell storage and the two queries built on it. The grid is nothing but its
 * cells, stored column by column, and setCell touches one cell only. isRoomCell is tried on
 * hand-painted shapes and must leave the grid unchanged. placeOnFreeCell is driven by scripted
 * column and row draws. It must keep redrawing until the drawn cell is open floor that passes the
 * room test, then write the code there and report the place.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dungeon/FloorGrid.h"
#include "tests/dungeon/GridPicture.h"
#include "tests/support/FakeKit.h"

namespace {

TEST(GridCells, StoredColumnByColumn) {
    // The grid's size equals that of its cells, so memcpy reads them in storage order: cell (x, y)
    // sits at x * GRID_ROWS + y.
    static_assert(sizeof(FloorGrid) == sizeof(int) * GRID_COLUMNS * GRID_ROWS);
    FloorGrid grid;
    for (int x = 0; x < GRID_COLUMNS; ++x) {
        for (int y = 0; y < GRID_ROWS; ++y) {
            // x * 100 + y differs for every cell, so any cell read from the wrong place shows.
            grid.setCell(x, y, x * 100 + y);
        }
    }
    int raw[GRID_COLUMNS * GRID_ROWS];
    std::memcpy(raw, &grid, sizeof raw);
    for (int x = 0; x < GRID_COLUMNS; ++x) {
        for (int y = 0; y < GRID_ROWS; ++y) {
            ASSERT_EQ(raw[x * GRID_ROWS + y], x * 100 + y) << "column " << x << ", row " << y;
            ASSERT_EQ(grid.cellAt(x, y), x * 100 + y);
        }
    }
}

TEST(GridCells, SetCellChangesThatCellOnly) {
    const std::pair<int, int> places[] = {{0, 0}, {49, 0}, {0, 29}, {49, 29}, {17, 23}};
    for (const auto& [x, y] : places) {
        FloorGrid grid = solidGrid();
        const std::string before = pictureOf(grid);
        grid.setCell(x, y, CELL_GOAL);
        EXPECT_EQ(grid.cellAt(x, y), CELL_GOAL);
        std::string expected = before;
        // pictureOf writes one character per cell plus one more per row, so cell (x, y) is
        // character y * (GRID_COLUMNS + 1) + x; a goal shows as G.
        expected[static_cast<std::size_t>(y * (GRID_COLUMNS + 1) + x)] = 'G';
        EXPECT_EQ(pictureOf(grid), expected) << "column " << x << ", row " << y;
    }
}

struct RoomTestCase {
    const char* name;
    int left, top;  // where the patch goes on an all-wall grid
    std::vector<std::string> patch;
    int column, row;  // the cell asked about
    bool expected;
};

class IsRoomCell : public testing::TestWithParam<RoomTestCase> {};

TEST_P(IsRoomCell, LooksOnlyAtTheEightNeighbours) {
    const RoomTestCase& c = GetParam();
    FloorGrid grid = solidGrid();
    paint(grid, c.left, c.top, c.patch);
    const std::string before = pictureOf(grid);
    // In these cases any code but wall counts as open, and the asked cell's own code is not looked
    // at. A corridor, crossing or junction with walled diagonals fails. An open diagonal whose two
    // neighbours next to the asked cell are also open passes.
    EXPECT_EQ(grid.isRoomCell(c.column, c.row), c.expected);
    // The query must leave every cell as it was.
    EXPECT_EQ(pictureOf(grid), before);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, IsRoomCell,
    testing::Values(
        RoomTestCase{"WallsAboveAndBelow", 20, 10, {"###", "...", "###"}, 21, 11, false},
        RoomTestCase{"WallsLeftAndRight", 20, 10, {"#.#", "#.#", "#.#"}, 21, 11, false},
        RoomTestCase{"Crossing", 20, 10, {"#.#", "...", "#.#"}, 21, 11, false},
        RoomTestCase{"Junction", 20, 10, {"###", "...", "#.#"}, 21, 11, false},
        RoomTestCase{"OneOpenDiagonal", 20, 10, {"..#", "...", "#.#"}, 21, 11, true},
        RoomTestCase{"WallOpenAllRound", 20, 10, {"...", ".#.", "..."}, 21, 11, true},
        RoomTestCase{"ActorsAroundARoomCell", 20, 10, {"PEG", "G.P", "E.."}, 21, 11, true},
        RoomTestCase{"ActorsInAHorizontalCorridor", 20, 10, {"###", "P.E", "###"}, 21, 11, false},
        RoomTestCase{"ActorsInAVerticalCorridor", 20, 10, {"#G#", "#.#", "#P#"}, 21, 11, false},
        RoomTestCase{"ActorsAtACrossing", 20, 10, {"#E#", "G.P", "#E#"}, 21, 11, false},
        // On the edge the missing neighbours count as rock: with them as open cells each of
        // these would pass.
        RoomTestCase{"TopLeftCorner", 0, 0, {"..", ".#"}, 0, 0, false},
        RoomTestCase{"BottomRightCorner", 48, 28, {"#.", ".."}, 49, 29, false},
        RoomTestCase{"LeftEdge", 0, 14, {".#", "..", ".#"}, 0, 15, false},
        RoomTestCase{"RightEdge", 48, 14, {"#.", "..", "#."}, 49, 15, false},
        RoomTestCase{"TopEdge", 24, 0, {"...", "#.#"}, 25, 0, false},
        RoomTestCase{"BottomEdge", 24, 28, {"#.#", "..."}, 25, 29, false}),
    [](const testing::TestParamInfo<RoomTestCase>& info) { return info.param.name; });

TEST(IsRoomCell, EveryCellOfASmallRoomCountsItsCornersIncluded) {
    FloorGrid grid = solidGrid();
    // Each corner of the 4 x 4 room passes through its one open diagonal. The cells just outside
    // at (29, 20) and (34, 23) fail although they touch the room.
    paint(grid, 30, 20, {"....", "....", "....", "...."});
    for (int x = 30; x < 34; ++x) {
        for (int y = 20; y < 24; ++y) {
            EXPECT_TRUE(grid.isRoomCell(x, y)) << "column " << x << ", row " << y;
        }
    }
    EXPECT_FALSE(grid.isRoomCell(29, 20));
    EXPECT_FALSE(grid.isRoomCell(34, 23));
}

// A 5 x 5 room with a pillar in the middle and a corridor leaving it along row 12. The pillar
// has open cells all round, so only its code keeps it from being chosen.
FloorGrid roomWithPillarAndCorridor() {
    FloorGrid grid = solidGrid();
    paint(grid, 10, 10, {".....", ".....", "..#..........", ".....", "....."});
    return grid;
}

TEST(PlaceOnFreeCell, SkipsWallAndCorridorThenTakesARoomCell) {
    resetKit();
    FloorGrid grid = roomWithPillarAndCorridor();
    ASSERT_TRUE(grid.isRoomCell(12, 12));
    ASSERT_FALSE(grid.isRoomCell(17, 12));
    FloorGrid expected = grid;
    expected.setCell(11, 13, CELL_ENEMY);
    // Draws come as a column drawn with 49, then a row drawn with 29. (12, 12) is the pillar, (17,
    // 12) a corridor cell, and (11, 13) the first room floor.
    scriptDraws({{49, 12}, {29, 12}, {49, 17}, {29, 12}, {49, 11}, {29, 13}});
    int column = -1;
    int row = -1;
    grid.placeOnFreeCell(column, row, CELL_ENEMY);
    EXPECT_TRUE(kit().scriptedDraws.empty());
    EXPECT_EQ(kit().draws, 6);
    EXPECT_EQ(column, 11);
    EXPECT_EQ(row, 13);
    EXPECT_EQ(pictureOf(grid), pictureOf(expected));
}

TEST(PlaceOnFreeCell, RoomCellHoldingThePlayerIsRefused) {
    resetKit();
    FloorGrid grid = roomWithPillarAndCorridor();
    grid.setCell(11, 11, CELL_PLAYER);
    // (11, 11) passes the room test but holds the player, so the next pair, (13, 14), is taken.
    scriptDraws({{49, 11}, {29, 11}, {49, 13}, {29, 14}});
    int column = -1;
    int row = -1;
    grid.placeOnFreeCell(column, row, CELL_GOAL);
    EXPECT_TRUE(kit().scriptedDraws.empty());
    EXPECT_EQ(column, 13);
    EXPECT_EQ(row, 14);
    EXPECT_EQ(grid.cellAt(11, 11), CELL_PLAYER);
    EXPECT_EQ(grid.cellAt(13, 14), CELL_GOAL);
}

TEST(PlaceOnFreeCell, AFloorsActorsGetDistinctRoomCells) {
    resetKit();
    kit().recording = false;
    useRealRandom(20240601);
    // Twelve actors are placed on each of 200 generated floors. Each must land on its own room
    // cell and keep its code, so the player, the goal and ten enemies can be counted afterwards.
    for (int floor = 0; floor < 200; ++floor) {
        FloorGrid grid;
        grid.generateFloor();
        const int codes[] = {CELL_PLAYER, CELL_GOAL,  CELL_ENEMY, CELL_ENEMY,
                             CELL_ENEMY,  CELL_ENEMY, CELL_ENEMY, CELL_ENEMY,
                             CELL_ENEMY,  CELL_ENEMY, CELL_ENEMY, CELL_ENEMY};
        std::set<std::pair<int, int>> taken;
        for (int code : codes) {
            int column = -1;
            int row = -1;
            grid.placeOnFreeCell(column, row, code);
            ASSERT_TRUE(column >= 0 && column < GRID_COLUMNS && row >= 0 && row < GRID_ROWS);
            EXPECT_EQ(grid.cellAt(column, row), code);
            EXPECT_TRUE(grid.isRoomCell(column, row));
            EXPECT_TRUE(taken.insert({column, row}).second) << "floor " << floor;
        }
        EXPECT_EQ(countCells(grid, CELL_PLAYER), 1);
        EXPECT_EQ(countCells(grid, CELL_GOAL), 1);
        EXPECT_EQ(countCells(grid, CELL_ENEMY), 10);
    }
}

}  // namespace
