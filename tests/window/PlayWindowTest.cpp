// A game played in the real program's window: the play screen, the map under C, a step's
// scrolling, a step held still while another window has the focus, and Z back to the title.

#include "tests/window/PlayWindow.h"

#include <X11/keysym.h>

#include <algorithm>
#include <sstream>
#include <thread>

#include "tests/window/PlayView.h"
#include "tests/window/ViewScroll.h"

namespace {

using PlayWindow = PlayWindowTest;

std::string describe(const std::vector<ScrollSample>& samples) {
    std::ostringstream text;
    text << "frames presented, scroll:";
    for (const ScrollSample& s : samples) {
        text << "\n  " << s.presents << ", " << (s.scroll ? std::to_string(*s.scroll) : "?");
    }
    return text.str();
}

// What the view shows at rest of a cell that the map shows; outside the grid the view is white.
std::uint32_t viewColourOf(const FloorMap& map, int x, int y) {
    if (!map.onGrid(x, y)) {
        return WHITE;
    }
    switch (map.at(x, y)) {
        case MapCell::Wall:
            return VIEW_WALL;
        case MapCell::Floor:
            return VIEW_FLOOR;
        case MapCell::Enemy:
            return VIEW_ENEMY;
        case MapCell::Goal:
            return VIEW_GOAL;
        case MapCell::Player:
            return VIEW_PLAYER;
    }
    return WHITE;
}

// The samples of one step up to the first one that shows it one cell on.
std::vector<ScrollSample> untilOneCellOn(const std::vector<ScrollSample>& samples) {
    const auto end = std::find_if(samples.begin(), samples.end(), [](const ScrollSample& s) {
        return s.scroll == VIEW_CELL_PIXELS;
    });
    return {samples.begin(), end};
}

// The frames whose scrolls lie from `low` to `high`.
std::vector<ScrollSample> partway(const std::vector<ScrollSample>& samples, int low, int high) {
    std::vector<ScrollSample> chosen;
    for (const ScrollSample& s : samples) {
        if (s.scroll && *s.scroll >= low && *s.scroll <= high) {
            chosen.push_back(s);
        }
    }
    return chosen;
}

TEST_F(PlayWindow, ZStartsAGameWithThePlayerAtTheCentreAndTheCounterInRed) {
    ASSERT_TRUE(startPlaying());
    const std::optional<Screenshot> shot = restingView();
    ASSERT_TRUE(shot);
    keep(*shot, "play");
    EXPECT_TRUE(showsPlayerSquare(*shot)) << "no blue square exactly at (320, 256)-(384, 320)";
    EXPECT_GE(counterRedPixels(*shot), COUNTER_RED_PIXELS) << "no red counter at (10, 10)";
    EXPECT_EQ(markedPixelsBeforeCounter(*shot), 0) << "the counter begins before (10, 10)";
    EXPECT_TRUE(game->running());
}

TEST_F(PlayWindow, HoldingCShowsTheWholeFloorAsAMapThatAgreesWithTheView) {
    ASSERT_TRUE(startPlaying());
    const std::optional<Screenshot> rest = restingView();
    ASSERT_TRUE(rest);
    const std::optional<Screenshot> shot = holdKeyUntil(XK_c, showsMapCorner, 20s);
    ASSERT_TRUE(shot) << "holding C shows no map with a top-left 100 x 100 of the walls' green";
    keep(*shot, "map");
    std::string why;
    const std::optional<FloorMap> found = readFloorMap(*shot, why);
    ASSERT_TRUE(found) << why;
    EXPECT_EQ(found->count(MapCell::Goal), 1);
    EXPECT_GE(found->count(MapCell::Enemy), 5);
    EXPECT_LE(found->count(MapCell::Enemy), 10);
    // The map covers the view down to y = 300 (its last row is wall); the view goes on below
    // it, the foot of the player's square too.
    EXPECT_EQ(shot->at(PLAYER_LEFT, MAP_BOTTOM - 1), MAP_WALL);
    EXPECT_EQ(shot->at(PLAYER_LEFT, MAP_BOTTOM), VIEW_PLAYER);
    EXPECT_EQ(shot->at(PLAYER_RIGHT - 1, PLAYER_BOTTOM - 1), VIEW_PLAYER);

    for (int column = 0; column < VIEW_COLUMNS; ++column) {
        for (int row = 0; row < VIEW_ROWS; ++row) {
            if (column == 0 && row == 0) {
                continue;  // under the counter
            }
            const int x = found->playerX - PLAYER_VIEW_COLUMN + column;
            const int y = found->playerY - PLAYER_VIEW_ROW + row;
            EXPECT_EQ(viewCellColour(*rest, column, row), viewColourOf(*found, x, y))
                << "the view's cell " << column << ", " << row << " shows the map's cell " << x
                << ", " << y << " otherwise";
        }
    }
    EXPECT_TRUE(waitUntil([&] { return showsPlayerSquare(client.screenshot(window)); }, 20s))
        << "the view does not come back once C is let go";
}

TEST_F(PlayWindow, AStepScrollsTheView4PixelsAFrameUntilItIsOneCellOn) {
    ASSERT_TRUE(startPlaying());
    const std::optional<Screenshot> rest = restingView();
    ASSERT_TRUE(rest);
    const std::vector<ScrollSample> samples = recordStep(step, *rest);
    const std::vector<ScrollSample> during = untilOneCellOn(samples);
    ASSERT_LT(during.size(), samples.size()) << "the view is never one cell on\n"
                                             << describe(samples);

    // Every frame until then shows the view as it was, moved by a multiple of 4 pixels, and
    // each one further than the one before.
    std::optional<int> last;
    for (const ScrollSample& s : during) {
        ASSERT_TRUE(s.scroll) << "a frame that is not the view moved\n" << describe(samples);
        EXPECT_EQ(*s.scroll % 4, 0) << describe(samples);
        EXPECT_GE(*s.scroll, last.value_or(0)) << describe(samples);
        last = s.scroll;
    }

    // 4 pixels a frame: a frame's scroll, less 4 pixels for each frame presented, stays the same
    // (64 pixels over 16 frames).
    const std::vector<ScrollSample> moving = partway(during, 1, VIEW_CELL_PIXELS - 1);
    ASSERT_GE(moving.size(), 2u) << "too few frames of the step seen\n" << describe(samples);
    for (const ScrollSample& s : moving) {
        EXPECT_EQ(s.presents - *s.scroll / 4, moving.front().presents - *moving.front().scroll / 4)
            << "not 4 pixels a frame\n"
            << describe(samples);
    }

    const std::optional<FloorMap> after = readMap();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->playerX, map.playerX + step.dx) << step.name;
    EXPECT_EQ(after->playerY, map.playerY + step.dy) << step.name;
}

TEST_F(PlayWindow, AStepStandsStillWithoutTheFocusThenGoesOn) {
    ASSERT_TRUE(startPlaying());
    const std::optional<Screenshot> rest = restingView();
    ASSERT_TRUE(rest);
    const Window other = client.createWindow("other");
    ASSERT_NE(other, 0u);
    long left = 0;
    ASSERT_TRUE(beginStepAndLeave(step, *rest, other, left)) << "the step does not begin";
    ASSERT_EQ(client.focusedWindow(), other);

    std::this_thread::sleep_for(2s);
    const std::optional<StillFrame> paused = readStillFrame(presents, client, window);
    ASSERT_TRUE(paused);
    EXPECT_LE(paused->presents, left + FRAMES_AFTER_LEAVING)
        << "frames while another window has the focus";
    const std::optional<int> scroll = viewScroll(*rest, paused->shot, step.dx, step.dy);
    ASSERT_TRUE(scroll);
    EXPECT_GT(*scroll, 0) << "paused before the step";
    EXPECT_LT(*scroll, VIEW_CELL_PIXELS) << "paused after the step";

    client.focus(window);
    EXPECT_TRUE(waitFrames(30, 20s)) << "no frames once the focus is back";
    const std::optional<FloorMap> after = readMap();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->playerX, map.playerX + step.dx) << step.name;
    EXPECT_EQ(after->playerY, map.playerY + step.dy) << step.name;
}

TEST_F(PlayWindow, ZDuringPlayReturnsToTheTitleAndZThereStartsAnotherGame) {
    ASSERT_TRUE(startPlaying());
    ASSERT_TRUE(backToTitle());
    // The Z that left the game does not start another as well.
    ASSERT_TRUE(waitFrames(10, 20s));
    EXPECT_TRUE(showsTitle(client.screenshot(window)));
    EXPECT_TRUE(holdKeyUntil(XK_z, showsPlayerSquare, 20s)) << "no new game";
    EXPECT_TRUE(game->running());
}

}  // namespace
