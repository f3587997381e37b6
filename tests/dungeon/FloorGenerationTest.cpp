/*
 * Pins down FloorGrid's floor generation on a 50 by 30 grid cut into fifteen 10 by 10 blocks, five
 * to a row. scriptDraws feeds the fake kit's random draws as pairs: the argument a draw is made
 * with and the value it returns. Each test thus fixes every choice and can check that all scripted
 * draws were used. generateFloor is checked whole against pictures and open-region sizes. The
 * helpers it is built from are each checked alone on an all-wall grid.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "dungeon/FloorGrid.h"
#include "tests/dungeon/GridPicture.h"
#include "tests/dungeon/OpenRegions.h"
#include "tests/support/ExampleFloors.h"
#include "tests/support/FakeKit.h"

namespace {

// Fills every cell with the same code. Tests start from wall, or from enemy to show that
// generation overwrites every cell.
FloorGrid gridOf(int code) {
    FloorGrid grid;
    for (int x = 0; x < GRID_COLUMNS; ++x) {
        for (int y = 0; y < GRID_ROWS; ++y) {
            grid.setCell(x, y, code);
        }
    }
    return grid;
}

// Opens the rectangle with both bounds included, so a single row is opened with top equal to
// bottom.
void openRect(FloorGrid& grid, int left, int right, int top, int bottom) {
    for (int x = left; x <= right; ++x) {
        for (int y = top; y <= bottom; ++y) {
            grid.setCell(x, y, CELL_FLOOR);
        }
    }
}

// A 4 x 4 room fills local cells 3 to 6 of its block on both axes.
void openSmallRoom(FloorGrid& grid, int block) {
    // Block 7, for example, gives left 23 and top 13, so the room spans columns 23 to 26 and rows
    // 13 to 16.
    const int left = 10 * (block % 5) + 3;
    const int top = 10 * (block / 5) + 3;
    openRect(grid, left, left + 3, top, top + 3);
}

// Builds the text that pictureOf is compared with: each row followed by a newline.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + '\n';
    }
    return text;
}

// Six rooms in blocks 7, 2, 9, 11, 4 and 13, with block draws refused for 0 and for a taken
// block; every room row but the lowest pair joined, and two rooms left without a vertical way.
const std::vector<std::string> SIX_ROOM_FLOOR = {
    "##################################################",
    "#####################........############.......##",
    "#####################........############.......##",
    "#####################........############.......##",
    "#####################........############.......##",
    "#####################...........................##",
    "#####################........############.......##",
    "#####################........############.......##",
    "#####################........################.####",
    "#########################.###################.####",
    "#########################.###################.####",
    "#########################.###################.####",
    "######################......#################.####",
    "######################......###############....###",
    "######################......###############....###",
    "######################.........................###",
    "######################......#######.#######....###",
    "######################......#######.##############",
    "#########################.#########.##############",
    "#########################.#########.##############",
    "#########################.#########.##############",
    "#########################.#########.##############",
    "############.....########.######......############",
    "############.....########.######......############",
    "############.....########.######......############",
    "############..........................############",
    "############.....###############......############",
    "################################......############",
    "##################################################",
    "##################################################",
};

TEST(GenerateFloor, SixRoomsFromFifteenDraws) {
    resetKit();
    scriptDraws(SIX_ROOM_DRAWS);
    // Left-overs of an earlier floor must all be overwritten.
    FloorGrid grid = gridOf(CELL_ENEMY);
    grid.generateFloor();
    EXPECT_TRUE(kit().scriptedDraws.empty());
    // Fifteen draws: one room count, six sizes, six accepted blocks and the two refused ones.
    EXPECT_EQ(kit().draws, 15);
    EXPECT_EQ(pictureOf(grid), joined(SIX_ROOM_FLOOR));
    // All 289 open cells form one region, so every room is reachable despite the two rooms without
    // a vertical way.
    EXPECT_EQ(countCells(grid, CELL_FLOOR), 289);
    EXPECT_EQ(openRegionSizes(grid), std::vector<int>{289});
}

TEST(GenerateFloor, LongVerticalCorridorsAndARoomCutOff) {
    resetKit();
    scriptDraws(FIVE_ROOM_DRAWS);
    FloorGrid grid = gridOf(CELL_WALL);
    grid.generateFloor();
    EXPECT_TRUE(kit().scriptedDraws.empty());
    // The region of 16 is the four by four room of block 5; the other 219 are the rest of the
    // floor's open cells.
    EXPECT_EQ(openRegionSizes(grid), (std::vector<int>{16, 219}));
    // Block 3's corridor runs from its room down to the room of block 13 (rows 9 to 21 lie
    // outside both); block 12's runs up to the row-5 corridor (rows 6 to 20 outside).
    for (int y = 5; y <= 21; ++y) {
        EXPECT_EQ(grid.cellAt(35, y), CELL_FLOOR) << "column 35, row " << y;
    }
    for (int y = 5; y <= 24; ++y) {
        EXPECT_EQ(grid.cellAt(25, y), CELL_FLOOR) << "column 25, row " << y;
    }
    // The room of block 5 (columns 3-6, rows 13-16) has no way out.
    EXPECT_EQ(grid.cellAt(5, 12), CELL_WALL);
    EXPECT_EQ(grid.cellAt(5, 17), CELL_WALL);
    EXPECT_EQ(grid.cellAt(7, 15), CELL_WALL);
}

struct RoomCountCase {
    int countDraw;
    std::vector<int> blocks;
};

class GenerateFloorRoomCount : public testing::TestWithParam<RoomCountCase> {};

TEST_P(GenerateFloorRoomCount, OneRoomPerSizeAndBlockDraw) {
    const RoomCountCase& c = GetParam();
    resetKit();
    // A count draw of 0 asks for five rooms and 5 asks for ten. Each room then takes a size draw
    // of 0, which gives a four by four room, and then its block draw.
    scriptDraws({{5, c.countDraw}});
    for (int block : c.blocks) {
        scriptDraws({{4, 0}, {14, block}});
    }
    FloorGrid grid = gridOf(CELL_WALL);
    grid.generateFloor();
    EXPECT_TRUE(kit().scriptedDraws.empty()) << "fewer rooms than the count draw asks for";
    // Local cell (3, 3) lies in every room and on no corridor.
    for (int block = 0; block < 15; ++block) {
        const bool chosen = std::find(c.blocks.begin(), c.blocks.end(), block) != c.blocks.end();
        const int code = grid.cellAt(10 * (block % 5) + 3, 10 * (block / 5) + 3);
        EXPECT_EQ(code, chosen ? CELL_FLOOR : CELL_WALL) << "block " << block;
    }
}

INSTANTIATE_TEST_SUITE_P(FewestAndMost, GenerateFloorRoomCount,
                         testing::Values(RoomCountCase{0, {14, 1, 8, 3, 11}},
                                         RoomCountCase{5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}));

struct PickCase {
    std::vector<int> entries;
    std::vector<int> draws;
    int expected;
};

class PickBlock : public testing::TestWithParam<PickCase> {};

TEST_P(PickBlock, DrawsUntilNoEntryMatches) {
    const PickCase& c = GetParam();
    resetKit();
    for (int answer : c.draws) {
        scriptDraws({{14, answer}});
    }
    // The draws are scripted to run out just as the expected block is returned, so one draw too
    // many or too few fails the empty check below.
    EXPECT_EQ(FloorGrid::pickBlock(c.entries.data(), static_cast<int>(c.entries.size())),
              c.expected);
    EXPECT_TRUE(kit().scriptedDraws.empty());
}

// In each case 0 is refused whether or not the entries hold it, and so is any block the entries
// list.
INSTANTIATE_TEST_SUITE_P(
    RefusedDraws, PickBlock,
    testing::Values(PickCase{{0, 0, 0, 0, 0}, {0, 0, 6}, 6},    // first room: 0 is taken
                    PickCase{{3, 8, 0}, {8, 3, 0, 14}, 14},     // taken blocks, then 0
                    PickCase{{1, 2, 3, 4, 0}, {0, 4, 5}, 5}));  // the last room refuses 0 too

struct RoomCase {
    int block;
    int size;
    int left, right, top, bottom;
};

class CarveRoom : public testing::TestWithParam<RoomCase> {};

TEST_P(CarveRoom, OpensTheSquareSetInFromTheBlockCorner) {
    const RoomCase& c = GetParam();
    FloorGrid grid = gridOf(CELL_WALL);
    // The room is set (10 - size) / 2 cells in from the block's corner on both axes. Block 14 of
    // size 8 starts at column 40 + 1 = 41 and row 20 + 1 = 21, and ends at 48 and 28.
    grid.carveRoom(c.block, c.size);
    FloorGrid expected = gridOf(CELL_WALL);
    openRect(expected, c.left, c.right, c.top, c.bottom);
    EXPECT_EQ(pictureOf(grid), pictureOf(expected));
}

INSTANTIATE_TEST_SUITE_P(EverySize, CarveRoom,
                         testing::Values(RoomCase{14, 8, 41, 48, 21, 28},
                                         RoomCase{1, 4, 13, 16, 3, 6},
                                         RoomCase{12, 5, 22, 26, 22, 26},
                                         RoomCase{7, 6, 22, 27, 12, 17},
                                         RoomCase{4, 7, 41, 47, 1, 7}));

struct CorridorCase {
    std::vector<int> blocks;  // as drawn, not yet sorted
    std::vector<int> sorted;
    int row, from, to;  // the corridor's cells; from > to for none
};

class ConnectRooms : public testing::TestWithParam<CorridorCase> {};

TEST_P(ConnectRooms, JoinsNeighboursOfOneBlockRowAlongItsCentreRow) {
    const CorridorCase& c = GetParam();
    FloorGrid grid = gridOf(CELL_WALL);
    FloorGrid expected = gridOf(CELL_WALL);
    for (int block : c.blocks) {
        openSmallRoom(grid, block);
        openSmallRoom(expected, block);
    }
    if (c.from <= c.to) {
        openRect(expected, c.from, c.to, c.row, c.row);
    }
    std::vector<int> blocks = c.blocks;
    // connectRooms sorts the blocks ascending in place, which the test checks, before joining
    // neighbours.
    grid.connectRooms(blocks.data(), static_cast<int>(blocks.size()));
    EXPECT_EQ(blocks, c.sorted);
    EXPECT_EQ(pictureOf(grid), pictureOf(expected));
}

// The corridor runs along the shared block row's centre row. It goes from the first block's centre
// column to one short of the second block's: blocks 6 and 7 give row 15, columns 15 to 24. Blocks
// in different block rows get no corridor.
INSTANTIATE_TEST_SUITE_P(
    Distances, ConnectRooms,
    testing::Values(CorridorCase{{7, 6}, {6, 7}, 15, 15, 24},      // d = 1: two runs of 5
                    CorridorCase{{3, 2}, {2, 3}, 5, 25, 34},       // d = 1 in the top block row
                    CorridorCase{{13, 11}, {11, 13}, 25, 15, 34},  // d = 2: two runs of 10
                    CorridorCase{{9, 5}, {5, 9}, 15, 5, 44},       // d = 4: two runs of 20
                    CorridorCase{{5, 4}, {4, 5}, 0, 1, 0},         // next block row: none
                    CorridorCase{{10, 9}, {9, 10}, 0, 1, 0}));

struct OpenRowCase {
    const char* name;
    std::string column;  // rows 0 to 29 of column 25
    int y;
    int expected;
};

class NearestOpenRow : public testing::TestWithParam<OpenRowCase> {};

TEST_P(NearestOpenRow, LooksPastTheRunThenTheWalls) {
    const OpenRowCase& c = GetParam();
    ASSERT_EQ(c.column.size(), 30u);
    FloorGrid grid = gridOf(CELL_WALL);
    for (int y = 0; y < GRID_ROWS; ++y) {
        grid.setCell(25, y, c.column[static_cast<std::size_t>(y)] == '.' ? CELL_FLOOR : CELL_WALL);
    }
    // From an open start, the search passes the open run and then the walls, and answers the open
    // row beyond them. In the case with one above and one below, it answers the one above. A wall
    // start searches the walls directly. Row 0 is never read but row 29 is, and when nothing is
    // found the start row comes back.
    EXPECT_EQ(grid.nearestOpenRow(25, c.y), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Columns, NearestOpenRow,
    testing::Values(
        //                      rows 0         1         2
        //                           012345678901234567890123456789
        OpenRowCase{"RoomAloneFindsNothing", "#........#####################", 5, 5},
        OpenRowCase{"RowZeroIsNeverLookedAt", ".##.....######################", 5, 5},
        OpenRowCase{"RowTwentyNineIsLookedAt", "###.....#####################.", 5, 29},
        OpenRowCase{"UpwardWins", "#.####.....#####.#############", 8, 1},
        OpenRowCase{"DownwardWhenNothingAbove", "#.........####.###############", 5, 14},
        OpenRowCase{"WallStartSearchesTheWalls", "####.#########################", 5, 4},
        OpenRowCase{"WallStartFindingNothing", "##############################", 5, 5}),
    [](const testing::TestParamInfo<OpenRowCase>& info) { return info.param.name; });

struct LineCase {
    const char* name;
    int x1, y1, x2, y2;
    std::vector<std::pair<int, int>> opened;
};

class CarveLine : public testing::TestWithParam<LineCase> {};

TEST_P(CarveLine, OpensUpToButNotIncludingTheEnd) {
    const LineCase& c = GetParam();
    FloorGrid grid = gridOf(CELL_WALL);
    // A vertical line is carved when x1 equals x2, otherwise a horizontal one along y1. Cells from
    // the start up to but not including the end open, and an end at or before the start opens
    // nothing.
    grid.carveLine(c.x1, c.y1, c.x2, c.y2);
    FloorGrid expected = gridOf(CELL_WALL);
    for (const auto& [x, y] : c.opened) {
        expected.setCell(x, y, CELL_FLOOR);
    }
    EXPECT_EQ(pictureOf(grid), pictureOf(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Ends, CarveLine,
    testing::Values(LineCase{"Vertical", 10, 5, 10, 8, {{10, 5}, {10, 6}, {10, 7}}},
                    LineCase{"Horizontal", 10, 5, 13, 5, {{10, 5}, {11, 5}, {12, 5}}},
                    LineCase{"HorizontalIgnoresY2", 10, 5, 13, 20, {{10, 5}, {11, 5}, {12, 5}}},
                    LineCase{"EqualEnds", 10, 5, 10, 5, {}},
                    LineCase{"VerticalBackwards", 10, 8, 10, 5, {}},
                    LineCase{"HorizontalBackwards", 13, 5, 10, 5, {}}),
    [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST(BlockNumbers, RowByRowFiveToARow) {
    const int rows[15] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2};
    const int cols[15] = {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3, 4};
    // Blocks count row by row, so a block's row is block / 5 and its column is block % 5.
    for (int block = 0; block < 15; ++block) {
        EXPECT_EQ(FloorGrid::blockRow(block), rows[block]) << "block " << block;
        EXPECT_EQ(FloorGrid::blockCol(block), cols[block]) << "block " << block;
    }
}

}  // namespace
