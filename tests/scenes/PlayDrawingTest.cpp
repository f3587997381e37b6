/*
 * Checks what Play draws by comparing the fake kit's recorded calls with calls built here. A frame
 * draws 12 × 10 view squares of 64 pixels around the player, starting one cell off screen, then
 * the goal, each alive enemy, the player and the floor counter. Holding C adds a 10-pixel square
 * for every grid cell and a player marker. Actor positions come from drawActor, which places a
 * cell relative to the viewer and shifts it by the viewer's offset minus its own, as the
 * parameterised cases trace.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/KeyTracker.h"
#include "scenes/Play.h"
#include "tests/scenes/PlaySetup.h"

namespace {

KitCall rect(long long x1, long long y1, long long x2, long long y2, long long color) {
    return KitCall{"DrawRectangle", {x1, y1, x2, y2, color, 1}, {}};
}

KitCall square(long long left, long long top, long long size, long long color) {
    // Squares are given by their top-left corner and size, and the kit call takes both corners, so
    // a 64 square at (320, 256) ends at (384, 320).
    return rect(left, top, left + size, top + size, color);
}

// The player at rest in a room (columns 22-28, rows 12-18) with walls around it, the goal and
// two enemies in view, and a slot that is not alive in view as well.
class PlayDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        startWithKeysUp();
        play = blankPlay();
        openCells(play->grid, 22, 12, 28, 18);
        putPlayer(*play, 25, 15);
        putGoal(*play, 27, 15);
        putEnemy(*play, 0, 26, 16);
        putEnemy(*play, 2, 24, 14);
        play->enemies[1].setPos(25, 13);  // not alive: never drawn
        play->floorsLeft = 7;
    }

    // Rebuilds the 120 view squares in Play's order, with columns c from -1 to 10 outside and rows
    // d from -1 to 8 inside.
    std::vector<KitCall> expectedView() const {
        std::vector<KitCall> view;
        for (int c = -1; c <= 10; ++c) {
            for (int d = -1; d <= 8; ++d) {
                // Square (c, d) shows cell (20 + c, 11 + d), so c = 5, d = 4 is the player's cell
                // (25, 15) at pixel (320, 256); walls are dark red and every other code is white.
                const int code = play->grid.cellAt(25 - 6 + c + 1, 15 - 5 + d + 1);
                view.push_back(square(c * 64, d * 64, 64, code == CELL_WALL ? DARK_RED : WHITE));
            }
        }
        return view;
    }

    std::unique_ptr<Play> play;
};

TEST_F(PlayDrawing, OneFrameDrawsViewGoalEnemiesPlayerAndCounterInThatOrder) {
    // Getting the same Play back means the scene stays.
    ASSERT_EQ(playFrame(*play, {}), play.get());
    std::vector<KitCall> expected = expectedView();
    expected.push_back(square(448, 256, 64, RED));    // goal, two columns right
    expected.push_back(square(384, 320, 64, GREEN));  // slot 0
    expected.push_back(square(256, 192, 64, GREEN));  // slot 2
    // The player is drawn last among the actors, at the fixed centre cell.
    expected.push_back(rect(320, 256, 384, 320, BLUE));
    expected.push_back(KitCall{"DrawTextFormatted", {10, 10, RED}, counterText(7)});
    EXPECT_EQ(drawCalls(), expected);
}

TEST_F(PlayDrawing, CounterTextIsTheShiftJisFloorFormat) {
    for (int left : {10, 1, 0}) {
        play->floorsLeft = left;
        playFrame(*play, {});
        const std::vector<KitCall> texts = callsTo("DrawTextFormatted");
        ASSERT_EQ(texts.size(), 1u);
        // The number is written as plain digits with no padding, so 10 keeps two digits and 0 is
        // still shown, followed by two fixed bytes.
        EXPECT_EQ(texts[0].text, "F" + std::to_string(left) + "\x8a\x4b");
    }
}

// The map shows only while C reads as held: from the second frame of holding it.
TEST_F(PlayDrawing, MapFromTheSecondFrameOfHoldingC) {
    // These are the 120 view squares plus the goal, the two alive enemies and the player; the map
    // adds one square per grid cell plus the player marker, 1501 in all.
    const int viewAndActors = 120 + 4;
    struct FrameCase {
        bool cDown;
        bool map;
    };
    // Press, hold, hold, release: the first frame of C shows no map, the next two do, and the
    // frame after release has none.
    const FrameCase frames[] = {{true, false}, {true, true}, {true, true}, {false, false}};
    for (const FrameCase& f : frames) {
        if (f.cDown) {
            playFrame(*play, {KEY_C});
        } else {
            playFrame(*play, {});
        }
        const std::size_t rects = callsTo("DrawRectangle").size();
        EXPECT_EQ(rects, static_cast<std::size_t>(viewAndActors + (f.map ? 1501 : 0)));
    }
}

TEST_F(PlayDrawing, MapCellsGetTheirCodeTimes255AsGreenAndThePlayerABlueSquare) {
    playFrame(*play, {KEY_C});
    playFrame(*play, {KEY_C});
    const std::vector<KitCall> calls = drawCalls();
    // The first 125 calls are the view, the actors and the counter text, and the map follows them.
    ASSERT_EQ(calls.size(), 125u + 1501u);
    std::vector<KitCall> map(calls.begin() + 125, calls.end());
    std::vector<KitCall> expected;
    for (int i = 0; i < GRID_COLUMNS; ++i) {
        for (int j = 0; j < GRID_ROWS; ++j) {
            // The code times 255 keeps only its low byte and is shifted into the green byte.
            const long long green = (play->grid.cellAt(i, j) * 255) & 0xff;
            expected.push_back(square(i * 10, j * 10, 10, green << 8));
        }
    }
    // The player marker comes after all cells, at its cell times 10, so (25, 15) gives (250, 150).
    expected.push_back(square(250, 150, 10, BLUE));
    EXPECT_EQ(map, expected);
    // The kit keeps the low 8 bits: player 254, enemy 253, goal 1, wall 255, floor 0.
    EXPECT_EQ(map[25 * 30 + 15].args[4], 254 << 8);
    EXPECT_EQ(map[26 * 30 + 16].args[4], 253 << 8);
    EXPECT_EQ(map[27 * 30 + 15].args[4], 1 << 8);
    EXPECT_EQ(map[0].args[4], 255 << 8);
    EXPECT_EQ(map[23 * 30 + 13].args[4], 0);
}

TEST_F(PlayDrawing, ThePlayerSquareStaysFixedWhileTheViewScrolls) {
    // step(1, 0) puts the player on (26, 15) with a leftover offset, and clearing (25, 15) leaves
    // no cell holding the player mid-step.
    play->player.step(1, 0);
    play->grid.setCell(25, 15, CELL_FLOOR);
    play->turn = TURN_MOVING;
    playFrame(*play, {});  // logic shrinks the offset to 60 before drawing
    const std::vector<KitCall> rects = callsTo("DrawRectangle");
    // The view shifts right by the player's 60-pixel offset, so the first column starts at -4
    // instead of -64.
    EXPECT_EQ(rects.front(), square(-64 + 60, -64, 64, DARK_RED));
    EXPECT_EQ(rects[120], square(448 - 64 + 60, 256, 64, RED));  // the goal moves with the view
    // The player's own offset cancels the view's, so its square stays at the centre.
    EXPECT_EQ(rects[123], rect(320, 256, 384, 320, BLUE));
}

// One drawActor case: the viewer's and actor's cells and offsets, and the expected top-left pixel
// of the square.
struct ActorCase {
    const char* name;
    Cell viewer;
    int viewerOx, viewerOy;
    Cell actor;
    int actorOx, actorOy;
    int left, top;
};

class DrawActor : public ::testing::TestWithParam<ActorCase> {};

// Drawn at the viewer-relative cell, moved with the view's offset, held back by its own.
TEST_P(DrawActor, PlacesTheSquareRelativeToTheViewer) {
    const ActorCase& c = GetParam();
    startWithKeysUp();
    auto play = blankPlay();
    Actor viewer(c.viewer.x, c.viewer.y);
    viewer.ox = c.viewerOx;
    viewer.oy = c.viewerOy;
    Actor actor(c.actor.x, c.actor.y);
    actor.ox = c.actorOx;
    actor.oy = c.actorOy;
    // drawActor is called directly with a distinct colour, so its rectangle is the only one
    // recorded.
    play->drawActor(viewer, actor, 0x123456);
    EXPECT_EQ(callsTo("DrawRectangle"), std::vector<KitCall>{square(c.left, c.top, 64, 0x123456)});
}

// left = 320 + 64 × (actor x − viewer x) + viewer ox − actor ox, and top likewise from 256, so
// BothMidStep gives 320 + 64 + 20 + 60 = 464 and 256 + 0 + 20 − 0 = 276.
INSTANTIATE_TEST_SUITE_P(
    Geometry, DrawActor,
    ::testing::Values(ActorCase{"OnTheViewer", {10, 10}, 0, 0, {10, 10}, 0, 0, 320, 256},
                      ActorCase{"UpLeftOfTheViewer", {10, 10}, 0, 0, {8, 9}, 0, 0, 192, 192},
                      ActorCase{"ViewerMidStep", {10, 10}, -40, 24, {12, 10}, 0, 0, 408, 280},
                      ActorCase{"ActorMidStep", {10, 10}, 0, 0, {11, 11}, 64, -64, 320, 384},
                      ActorCase{"BothMidStep", {10, 10}, 20, 20, {11, 10}, -60, 0, 464, 276},
                      // Ten columns away: still handed to the kit, which clips it.
                      ActorCase{"FarOffScreen", {10, 10}, 0, 0, {20, 10}, 0, 0, 960, 256}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
