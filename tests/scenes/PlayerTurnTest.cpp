/*
 * Tests how Play::playerInput turns the arrow keys and X into one step of the player. Each case
 * builds a walled grid with an open room, puts the player at (25, 15) with codes around it, pushes
 * one key snapshot and calls playerInput once. It then checks the player's cell, offset and moving
 * flag, the turn and the old cell. Orthogonal cases pin the priority Up, Right, Left, Down and the
 * passing over of blocked arrows, and diagonal cases do the same for X held with two arrows.
 * Further tests cover X's edges, corridors, the grid's rim and a player already moving.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/KeyTracker.h"
#include "scenes/Play.h"
#include "tests/scenes/PlaySetup.h"

namespace {

constexpr int UP = KEY_UP_ARROW;
constexpr int DOWN = KEY_DOWN_ARROW;
constexpr int LEFT = KEY_LEFT_ARROW;
constexpr int RIGHT = KEY_RIGHT_ARROW;

struct Obstacle {
    int dx;
    int dy;
    int code;
};

struct StepCase {
    std::string name;
    std::vector<int> keys;
    std::vector<Obstacle> around;  // codes put next to the player, relative to its cell
    int dx;                        // the expected step; (0, 0) for none
    int dy;
};

// The player in the middle of a wide room, with the case's codes around it, every key up.
std::unique_ptr<Play> roomWithPlayer(const std::vector<Obstacle>& around) {
    startWithKeysUp();
    auto play = blankPlay();
    openCells(play->grid, 20, 10, 30, 20);
    putPlayer(*play, 25, 15);
    for (const Obstacle& o : around) {
        play->grid.setCell(25 + o.dx, 15 + o.dy, o.code);
    }
    return play;
}

// The snapshot before this one is all up from startWithKeysUp, so every key set here reads as
// newly pressed.
void pressTogether(const std::vector<int>& keys, bool withX) {
    KeyBoard board{};
    for (int key : keys) {
        board[static_cast<std::size_t>(key)] = 1;
    }
    if (withX) {
        board[KEY_X] = 1;
    }
    kit().keyFrames.push_back(board);
    keyUpdate();
}

// The player's cell moves at once by (dx, dy) while the offset starts at 64 times the step, and a
// step hands the turn to TURN_MOVING; for example, Up gives cell (25, 14) and oy -64.
void expectStep(const Play& play, int dx, int dy) {
    const bool stepped = dx != 0 || dy != 0;
    EXPECT_EQ(play.player.getX(), 25 + dx);
    EXPECT_EQ(play.player.getY(), 15 + dy);
    EXPECT_EQ(play.player.ox, dx * 64);
    EXPECT_EQ(play.player.oy, dy * 64);
    EXPECT_EQ(static_cast<bool>(play.player.moving), stepped);
    EXPECT_EQ(play.turn, stepped ? TURN_MOVING : TURN_PLAYER);
    // The cell the player stood on is cleared; logic writes the player's code later.
    EXPECT_EQ(play.grid.cellAt(25, 15), CELL_FLOOR);
}

class OrthogonalStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(OrthogonalStep, TakesTheFirstOpenRow) {
    const StepCase& c = GetParam();
    auto play = roomWithPlayer(c.around);
    // Read before input, so the test can show that the step leaves the target's code, such as
    // CELL_GOAL, as it was.
    const int targetCode = play->grid.cellAt(25 + c.dx, 15 + c.dy);
    pressTogether(c.keys, false);
    play->playerInput(play->player);
    expectStep(*play, c.dx, c.dy);
    if (c.dx != 0 || c.dy != 0) {
        EXPECT_EQ(play->grid.cellAt(25 + c.dx, 15 + c.dy), targetCode) << "target untouched";
    }
}

// The cases fix the priority Up, Right, Left, Down: a blocked arrow passes to the next one held,
// and walls and enemies block while the goal does not; with no open arrow the player stays put.
INSTANTIATE_TEST_SUITE_P(
    ArrowKeys, OrthogonalStep,
    ::testing::Values(StepCase{"NoKey", {}, {}, 0, 0}, StepCase{"Up", {UP}, {}, 0, -1},
                      StepCase{"Right", {RIGHT}, {}, 1, 0}, StepCase{"Left", {LEFT}, {}, -1, 0},
                      StepCase{"Down", {DOWN}, {}, 0, 1},
                      StepCase{"UpOverRight", {UP, RIGHT}, {}, 0, -1},
                      StepCase{"RightOverLeft", {LEFT, RIGHT}, {}, 1, 0},
                      StepCase{"UpOverDown", {UP, DOWN}, {}, 0, -1},
                      StepCase{"RightOverDown", {RIGHT, DOWN}, {}, 1, 0},
                      StepCase{"LeftOverDown", {LEFT, DOWN}, {}, -1, 0},
                      StepCase{"WallAbovePassesToRight", {UP, RIGHT}, {{0, -1, CELL_WALL}}, 1, 0},
                      StepCase{
                          "EnemyRightPassesToLeft", {RIGHT, LEFT}, {{1, 0, CELL_ENEMY}}, -1, 0},
                      StepCase{"AllBlockedButDown",
                               {UP, RIGHT, LEFT, DOWN},
                               {{0, -1, CELL_WALL}, {1, 0, CELL_ENEMY}, {-1, 0, CELL_WALL}},
                               0,
                               1},
                      StepCase{"OntoTheGoal", {RIGHT}, {{1, 0, CELL_GOAL}}, 1, 0},
                      StepCase{"WallRefused", {UP}, {{0, -1, CELL_WALL}}, 0, 0},
                      StepCase{"EnemyRefused", {DOWN}, {{0, 1, CELL_ENEMY}}, 0, 0}),
    [](const auto& info) { return info.param.name; });

class DiagonalStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(DiagonalStep, TakesTheFirstRowThatPasses) {
    const StepCase& c = GetParam();
    auto play = roomWithPlayer(c.around);
    pressTogether(c.keys, true);
    play->playerInput(play->player);
    expectStep(*play, c.dx, c.dy);
}

// Pairs are tried in the order up-right, up-left, down-right, down-left, so all four arrows give
// up-right; one arrow alone makes no diagonal and gives no step.
INSTANTIATE_TEST_SUITE_P(
    ArrowKeysWithX, DiagonalStep,
    ::testing::Values(
        StepCase{"UpRight", {UP, RIGHT}, {}, 1, -1}, StepCase{"UpLeft", {UP, LEFT}, {}, -1, -1},
        StepCase{"DownRight", {DOWN, RIGHT}, {}, 1, 1},
        StepCase{"DownLeft", {DOWN, LEFT}, {}, -1, 1},
        StepCase{"AllFourGoUpRight", {UP, DOWN, LEFT, RIGHT}, {}, 1, -1},
        StepCase{"UpRightWallGivesUpLeft", {UP, RIGHT, LEFT}, {{1, -1, CELL_WALL}}, -1, -1},
        StepCase{"DownRightEnemyGivesDownLeft", {DOWN, RIGHT, LEFT}, {{1, 1, CELL_ENEMY}}, -1, 1},
        StepCase{"OntoTheGoal", {DOWN, LEFT}, {{-1, 1, CELL_GOAL}}, -1, 1},
        // Only the target is tested, not the two cells beside the way.
        StepCase{"PastTwoWalls", {UP, RIGHT}, {{0, -1, CELL_WALL}, {1, 0, CELL_WALL}}, 1, -1},
        StepCase{"SingleArrowDoesNothing", {UP}, {}, 0, 0},
        StepCase{"NoArrowDoesNothing", {}, {}, 0, 0}),
    [](const auto& info) { return info.param.name; });

// X counts as down when newly pressed and as up when newly released in the same frame.
struct XCase {
    std::string name;
    bool xBefore;
    bool xNow;
    bool diagonal;
};

class XMode : public ::testing::TestWithParam<XCase> {};

TEST_P(XMode, DecidesBetweenOrthogonalAndDiagonalSteps) {
    const XCase& c = GetParam();
    auto play = roomWithPlayer({});
    KeyBoard before{};
    before[KEY_X] = c.xBefore;
    KeyBoard now = keysDown({UP, RIGHT});
    now[KEY_X] = c.xNow;
    // Both snapshots are replaced, so X's state before and now comes from the case alone, while
    // the arrows read as newly pressed either way.
    kit().keyFrames = {before, now};
    keyUpdate();
    keyUpdate();
    play->playerInput(play->player);
    // Without diagonal mode Up wins over Right, giving (0, -1).
    if (c.diagonal) {
        expectStep(*play, 1, -1);
    } else {
        expectStep(*play, 0, -1);
    }
}

// The step is diagonal exactly in the cases where X is down in the current snapshot.
INSTANTIATE_TEST_SUITE_P(XStates, XMode,
                         ::testing::Values(XCase{"Held", true, true, true},
                                           XCase{"NewlyPressed", false, true, true},
                                           XCase{"NewlyReleased", true, false, false},
                                           XCase{"Up", false, false, false}),
                         [](const auto& info) { return info.param.name; });

// A room (columns 20-25, rows 15-20) whose top-right corner touches a corridor along row 14.
std::unique_ptr<Play> roomBesideCorridor() {
    // The room touches the corridor only along the diagonal between (25, 15) and (26, 14), since
    // (25, 14) and (26, 15) stay wall.
    startWithKeysUp();
    auto play = blankPlay();
    openCells(play->grid, 20, 15, 25, 20);
    openCells(play->grid, 26, 14, 35, 14);
    return play;
}

TEST(DiagonalStepCorridors, NeverFromOrIntoACorridorCell) {
    struct Case {
        const char* name;
        Cell from;
        std::vector<int> keys;
    };
    const Case cases[] = {
        {"room corner into the corridor", {25, 15}, {UP, RIGHT}},
        {"corridor into the room corner", {26, 14}, {DOWN, LEFT}},
    };
    // Both directions are refused, so a corridor cell blocks a diagonal step at either end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto play = roomBesideCorridor();
        putPlayer(*play, c.from.x, c.from.y);
        pressTogether(c.keys, true);
        play->playerInput(play->player);
        EXPECT_EQ(play->player.getX(), c.from.x);
        EXPECT_EQ(play->player.getY(), c.from.y);
        EXPECT_FALSE(play->player.moving);
        EXPECT_EQ(play->turn, TURN_PLAYER);
    }
}

// From the corridor's end an orthogonal step along it succeeds, so the refusals above come from
// the diagonal rule alone.
TEST(DiagonalStepCorridors, OrthogonalStepsStillLeadIntoAndAlongCorridors) {
    auto play = roomBesideCorridor();
    putPlayer(*play, 26, 14);
    pressTogether({RIGHT}, false);
    play->playerInput(play->player);
    EXPECT_EQ(play->player.getX(), 27);
    EXPECT_EQ(play->turn, TURN_MOVING);
}

// A room in the top-left corner of the grid: the up-left target lies in the outer ring, whose
// room test looks beyond the grid's edge.
TEST(DiagonalStepEdges, TargetInTheOuterRingIsRefused) {
    startWithKeysUp();
    auto play = blankPlay();
    openCells(play->grid, 1, 1, 6, 6);
    play->grid.setCell(0, 0, CELL_FLOOR);  // open, yet a ring cell is never a room cell
    putPlayer(*play, 1, 1);
    pressTogether({UP, LEFT}, true);
    play->playerInput(play->player);
    EXPECT_EQ(play->player.getX(), 1);
    EXPECT_EQ(play->player.getY(), 1);
    EXPECT_EQ(play->turn, TURN_PLAYER);
}

TEST(PlayerTurn, AMovingPlayerReadsNoKeyAndWritesNoCell) {
    auto play = roomWithPlayer({});
    // With moving set, input must leave the position and the cell untouched, yet the turn must
    // read TURN_MOVING afterwards.
    play->player.moving = 1;
    pressTogether({RIGHT}, false);
    play->playerInput(play->player);
    EXPECT_EQ(play->player.getX(), 25);
    EXPECT_EQ(play->grid.cellAt(25, 15), CELL_PLAYER);
    EXPECT_EQ(play->turn, TURN_MOVING);
}

}  // namespace
