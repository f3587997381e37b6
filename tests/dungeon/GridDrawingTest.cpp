/*
 * Checks FloorGrid's two drawing methods against the calls a fake kit records. A grid filled with
 * a pattern of every cell code is drawn, and the recorded calls are paired into
 * colour-then-rectangle squares. Each square is compared with the colour and pixel rectangle its
 * cell's position implies. drawView is checked for player places in the middle, at edges and at
 * corners. drawFullMap is checked at 10 pixels per cell, followed by the player's square. Each
 * test calls resetKit first, so only its own drawing is recorded.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "dungeon/FloorGrid.h"
#include "tests/support/FakeKit.h"

namespace {

// Every code somewhere, in a pattern that differs between neighbouring cells.
int patternCode(int x, int y) {
    const int codes[] = {CELL_WALL, CELL_FLOOR, CELL_PLAYER, CELL_ENEMY, CELL_GOAL};
    // Stepping x adds 7 (2 mod 5) and stepping y adds 3, so side neighbours never share a code.
    // For example, (1, 0) gives 7 % 5 = 2, which is CELL_PLAYER, while (0, 1) gives 3, which is
    // CELL_ENEMY.
    return codes[(x * 7 + y * 3) % 5];
}

FloorGrid patternGrid() {
    FloorGrid grid;
    for (int x = 0; x < GRID_COLUMNS; ++x) {
        for (int y = 0; y < GRID_ROWS; ++y) {
            grid.setCell(x, y, patternCode(x, y));
        }
    }
    return grid;
}

struct Square {
    std::vector<long long> colorArgs;
    std::vector<long long> rectangle;
};

// The recorded drawing as colour-then-rectangle pairs; anything else is a failure.
std::vector<Square> recordedSquares() {
    std::vector<Square> squares;
    const std::vector<KitCall>& calls = kit().calls;
    // An odd count means a colour was made with no rectangle after it; the loop below then drops
    // that last unpaired call.
    EXPECT_EQ(calls.size() % 2, 0u);
    for (std::size_t k = 0; k + 1 < calls.size(); k += 2) {
        EXPECT_EQ(calls[k].op, "MakeColorCode") << "call " << k;
        EXPECT_EQ(calls[k + 1].op, "DrawRectangle") << "call " << k + 1;
        squares.push_back(Square{calls[k].args, calls[k + 1].args});
    }
    return squares;
}

// px and py are the player's cell and ox and oy the pixel offset passed to drawView; right and
// bottom are the exclusive far edges of the last square drawn.
struct ViewCase {
    const char* name;
    int px, py, ox, oy;
    int firstColumn, lastColumn, firstRow, lastRow;  // the cells drawn
    int left, right, top, bottom;                    // the pixels they cover
};

class DrawView : public testing::TestWithParam<ViewCase> {};

TEST_P(DrawView, DrawsTheCellsAroundThePlayer) {
    const ViewCase& c = GetParam();
    resetKit();
    const FloorGrid grid = patternGrid();
    grid.drawView(c.px, c.py, c.ox, c.oy);
    const std::vector<Square> squares = recordedSquares();
    const int columns = c.lastColumn - c.firstColumn + 1;
    const int rows = c.lastRow - c.firstRow + 1;
    // ASSERT rather than EXPECT, so that the indexing below never reads past the recorded squares.
    ASSERT_EQ(squares.size(), static_cast<std::size_t>(columns * rows));
    std::size_t k = 0;
    // The row index advances fastest, so drawView must draw column by column, top to bottom within
    // each column.
    for (int i = c.firstColumn; i <= c.lastColumn; ++i) {
        for (int j = c.firstRow; j <= c.lastRow; ++j, ++k) {
            const long long x1 = c.left + (i - c.firstColumn) * 64;
            const long long y1 = c.top + (j - c.firstRow) * 64;
            const bool wall = patternCode(i, j) == CELL_WALL;
            // DrawRectangle takes the packed 0xRRGGBB form of the components given to
            // MakeColorCode: (128, 0, 0) packs to 0x800000.
            const long long color = wall ? 0x800000 : 0xffffff;
            EXPECT_EQ(squares[k].colorArgs, wall ? (std::vector<long long>{128, 0, 0})
                                                 : (std::vector<long long>{255, 255, 255}))
                << "cell " << i << ", " << j;
            EXPECT_EQ(squares[k].rectangle,
                      (std::vector<long long>{x1, y1, x1 + 64, y1 + 64, color, 1}))
                << "cell " << i << ", " << j;
        }
    }
    // Checks the range's far edges directly. For Column1, 7 columns from 236 end at 236 + 7 * 64 =
    // 684, which is 704 - 20.
    EXPECT_EQ(squares.back().rectangle[2], c.right);
    EXPECT_EQ(squares.back().rectangle[3], c.bottom);
}

// From the player at (25, 15), the view is columns px - 6 to px + 5 and rows py - 5 to py + 4,
// starting at pixel (-64 + ox, -64 + oy). Near an edge the range is clipped to the grid, but each
// cell keeps its place. For Row1, row 0 lies four rows after where row -4 would be: -64 + 4 * 64 =
// 192.
INSTANTIATE_TEST_SUITE_P(
    PlayerPlaces, DrawView,
    testing::Values(
        // Column 0 starts at 256 + ox; the screen left of it stays white.
        ViewCase{"Column1", 1, 15, -20, 0, 0, 6, 10, 19, 256 - 20, 704 - 20, -64, 576},
        // Column 49 ends at 448 + ox; right of it stays white.
        ViewCase{"Column48", 48, 15, 20, -8, 42, 49, 10, 19, -64 + 20, 448 + 20, -64 - 8, 576 - 8},
        // Row 0 starts at 192 + oy.
        ViewCase{"Row1", 25, 1, 0, -36, 19, 30, 0, 5, -64, 704, 192 - 36, 576 - 36},
        // Row 29 ends at 384 + oy.
        ViewCase{"Row28", 25, 28, 12, 44, 19, 30, 23, 29, -64 + 12, 704 + 12, -64 + 44, 384 + 44},
        ViewCase{"Middle", 25, 15, -60, 60, 19, 30, 10, 19, -64 - 60, 704 - 60, -64 + 60, 576 + 60},
        ViewCase{"TopLeftCorner", 1, 1, 0, 0, 0, 6, 0, 5, 256, 704, 192, 576},
        ViewCase{"BottomRightCorner", 48, 28, 0, 0, 42, 49, 23, 29, -64, 448, -64, 384}),
    [](const testing::TestParamInfo<ViewCase>& info) { return info.param.name; });

TEST(DrawFullMap, EveryCellColumnByColumnThenThePlayer) {
    resetKit();
    const FloorGrid grid = patternGrid();
    grid.drawFullMap(7, 22);
    const std::vector<Square> squares = recordedSquares();
    // 50 columns by 30 rows gives 1500 cell squares, plus one for the player.
    ASSERT_EQ(squares.size(), 1501u);
    // Green is code x 255 cut to its low 8 bits: enemies nearly as bright as walls, the goal
    // nearly as dark as floor.
    const std::map<int, long long> green = {
        {CELL_WALL, 255}, {CELL_FLOOR, 0}, {CELL_PLAYER, 254}, {CELL_ENEMY, 253}, {CELL_GOAL, 1}};
    for (int i = 0; i < GRID_COLUMNS; ++i) {
        for (int j = 0; j < GRID_ROWS; ++j) {
            // Squares are laid out column-major, so the cell (i, j) is square i * GRID_ROWS + j.
            const Square& square = squares[static_cast<std::size_t>(i * GRID_ROWS + j)];
            const int code = patternCode(i, j);
            EXPECT_EQ(square.colorArgs, (std::vector<long long>{0, code * 255, 0}));
            EXPECT_EQ(square.rectangle,
                      (std::vector<long long>{i * 10, j * 10, i * 10 + 10, j * 10 + 10,
                                              green.at(code) << 8, 1}))
                << "cell " << i << ", " << j;
        }
    }
    EXPECT_EQ(squares.back().colorArgs, (std::vector<long long>{0, 0, 255}));
    // The player (7, 22) is drawn last, in pure blue, at 7 * 10 and 22 * 10.
    EXPECT_EQ(squares.back().rectangle, (std::vector<long long>{70, 220, 80, 230, 0xff, 1}));
}

}  // namespace
