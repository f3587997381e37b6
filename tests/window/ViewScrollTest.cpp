// Reading a step's scroll from pictures of the view, on views drawn here cell by cell: the views
// whose scroll can be read are read exactly at every scroll, and those plain along the step are
// the ones that are not.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/window/PlayView.h"
#include "tests/window/ViewScroll.h"

namespace {

constexpr int VIEW_WIDTH = VIEW_COLUMNS * VIEW_CELL_PIXELS;
constexpr int VIEW_HEIGHT = VIEW_ROWS * VIEW_CELL_PIXELS;
// A step scrolls the view 4 pixels a frame.
constexpr int SCROLL_PER_FRAME = 4;

// A view at rest from rows of cells: '#' wall, '.' floor, 'e' an enemy; the player's square in
// the middle is drawn over whatever its cell holds.
Screenshot viewOf(const std::vector<std::string>& rows) {
    Screenshot shot{VIEW_WIDTH, VIEW_HEIGHT, {}};
    shot.pixels.resize(static_cast<std::size_t>(VIEW_WIDTH) * VIEW_HEIGHT);
    for (int y = 0; y < VIEW_HEIGHT; ++y) {
        for (int x = 0; x < VIEW_WIDTH; ++x) {
            const char cell = rows[y / VIEW_CELL_PIXELS][x / VIEW_CELL_PIXELS];
            std::uint32_t colour = cell == '#' ? VIEW_WALL : cell == 'e' ? VIEW_ENEMY : VIEW_FLOOR;
            if (inPlayerSquare(x, y)) {
                colour = VIEW_PLAYER;
            }
            shot.pixels[static_cast<std::size_t>(y) * VIEW_WIDTH + x] = colour;
        }
    }
    return shot;
}

// `rest` scrolled `s` pixels against a step by (dx, dy), with plain floor coming into view: the
// hardest case for reading, since the new edge shows nothing.
Screenshot scrolled(const Screenshot& rest, int dx, int dy, int s) {
    Screenshot shot = rest;
    for (int y = 0; y < rest.height; ++y) {
        for (int x = 0; x < rest.width; ++x) {
            const int rx = x + dx * s;
            const int ry = y + dy * s;
            const bool inView = rx >= 0 && rx < rest.width && ry >= 0 && ry < rest.height;
            std::uint32_t colour = inView ? rest.at(rx, ry) : VIEW_FLOOR;
            if (inPlayerSquare(x, y)) {
                colour = VIEW_PLAYER;
            } else if (inView && inPlayerSquare(rx, ry)) {
                colour = VIEW_FLOOR;  // the player's own cell, which is floor
            }
            shot.pixels[static_cast<std::size_t>(y) * rest.width + x] = colour;
        }
    }
    return shot;
}

struct ViewCase {
    const char* name;
    std::vector<std::string> rows;
    int dx;
    int dy;
    bool readable;
};

void PrintTo(const ViewCase& c, std::ostream* out) {
    *out << c.name;
}

const std::vector<std::string> BESIDE_A_LONG_WALL = {
    "##........", "##........", "##........", "##........",
    "##........", "##........", "##........", "##........",
};

// The cells around the player (column 5, row 4) as the view shows them.
const ViewCase VIEW_CASES[] = {
    // Up along a wall that runs the whole height of the view, as on a busy machine's failed run.
    {"UpBesideALongWall", BESIDE_A_LONG_WALL, 0, -1, false},
    {"RightAcrossALongWall", BESIDE_A_LONG_WALL, 1, 0, true},
    // Edges at the view's first and last cell boundaries.
    {"DownWithAWallRowAtTheTop",
     {"##########", "..........", "..........", "..........", "..........", "..........",
      "..........", ".........."},
     0,
     1,
     true},
    {"UpWithAWallRowAtTheBottom",
     {"..........", "..........", "..........", "..........", "..........", "..........",
      "..........", "##########"},
     0,
     -1,
     true},
    // The only edge across the step runs under the counter, which stays in place.
    {"DownWithAWallOnlyUnderTheCounter",
     {"#.........", "..........", "..........", "..........", "..........", "..........",
      "..........", ".........."},
     0,
     1,
     false},
    {"LeftInARoomCorner",
     {"##########", "##########", "###.......", "###.......", "###.......", "###.......",
      "###.......", "##########"},
     -1,
     0,
     true},
    // An enemy stands still during the step, so it is an edge like a wall's.
    {"UpPastAnEnemy",
     {"..........", "..........", "........e.", "..........", "..........", "..........",
      "..........", ".........."},
     0,
     -1,
     true},
};

class ReadingAStep : public testing::TestWithParam<ViewCase> {};

TEST_P(ReadingAStep, IsExactAtEveryScrollWhereTheViewIsReadable) {
    const ViewCase& c = GetParam();
    const Screenshot rest = viewOf(c.rows);
    ASSERT_EQ(scrollReadable(rest, c.dx, c.dy), c.readable);
    for (int s = 0; c.readable && s <= VIEW_CELL_PIXELS; s += SCROLL_PER_FRAME) {
        EXPECT_EQ(viewScroll(rest, scrolled(rest, c.dx, c.dy, s), c.dx, c.dy), s)
            << "scrolled " << s;
    }
}

INSTANTIATE_TEST_SUITE_P(Views, ReadingAStep, testing::ValuesIn(VIEW_CASES),
                         [](const testing::TestParamInfo<ViewCase>& info) {
                             return std::string(info.param.name);
                         });

// What the readable views are chosen for: beside a long wall, a step up under way fits every
// scroll from the one it has reached on, so that none can be told.
TEST(ReadingAStep, BesideALongWallTellsNoScrollWhileTheStepIsUnderWay) {
    const Screenshot rest = viewOf(BESIDE_A_LONG_WALL);
    for (int s = SCROLL_PER_FRAME; s < VIEW_CELL_PIXELS; s += SCROLL_PER_FRAME) {
        EXPECT_EQ(viewScroll(rest, scrolled(rest, 0, -1, s), 0, -1), std::nullopt)
            << "scrolled " << s;
    }
}

}  // namespace
