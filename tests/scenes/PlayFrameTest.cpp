#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/KeyTracker.h"
#include "scenes/Clear.h"
#include "scenes/Play.h"
#include "scenes/Title.h"
#include "tests/scenes/PlaySetup.h"

namespace {

constexpr int RIGHT = KEY_RIGHT_ARROW;
constexpr int DOWN = KEY_DOWN_ARROW;

bool noCellHolds(const FloorGrid& grid, int code) {
    for (int x = 0; x < GRID_COLUMNS; ++x) {
        for (int y = 0; y < GRID_ROWS; ++y) {
            if (grid.cellAt(x, y) == code) {
                return false;
            }
        }
    }
    return true;
}

// The player at (25, 15) in an open room, one enemy in slot 0 at (21, 11), the goal at
// (29, 19).
std::unique_ptr<Play> roomForOneStep() {
    startWithKeysUp();
    auto play = blankPlay();
    openCells(play->grid, 20, 10, 30, 20);
    putPlayer(*play, 25, 15);
    putEnemy(*play, 0, 21, 11);
    putGoal(*play, 29, 19);
    return play;
}

// One step to the right with Right held throughout; Down is pressed and let go mid-step.
TEST(PlayFrame, OneStepTakesSeventeenFrames) {
    struct Row {
        int frame;
        bool down;    // Down held in this frame as well
        int drawnOx;  // the player's offset as the view is drawn
        int turn;     // after the update
        int playerX;
        int draws;  // random draws in this frame
    };
    std::vector<Row> rows;
    for (int f = 0; f <= 15; ++f) {
        rows.push_back({f, f == 3 || f == 4, 60 - 4 * f, TURN_MOVING, 26, 0});
    }
    rows.push_back({16, false, 0, TURN_PLAYER, 26, 2});
    rows.push_back({17, false, 60, TURN_MOVING, 27, 0});

    auto play = roomForOneStep();
    kit().scriptedDraws = {{2, 2}, {2, 1}};  // the enemy's first try: one cell right
    for (const Row& row : rows) {
        SCOPED_TRACE(row.frame);
        const int drawsBefore = kit().draws;
        if (row.down) {
            playFrame(*play, {RIGHT, DOWN});
        } else {
            playFrame(*play, {RIGHT});
        }
        EXPECT_EQ(kit().draws - drawsBefore, row.draws);
        EXPECT_EQ(play->turn, row.turn);
        EXPECT_EQ(play->player.getX(), row.playerX);
        EXPECT_EQ(play->player.getY(), 15);
        const std::vector<KitCall> rects = callsTo("DrawRectangle");
        ASSERT_GE(rects.size(), 1u);
        EXPECT_EQ(rects[0].args[0], -64 + row.drawnOx);
        if (row.frame == 16) {
            // The enemy has just stepped and is drawn on the cell it left.
            EXPECT_EQ(play->enemies[0].getX(), 22);
            EXPECT_EQ(rects[121].args, (std::vector<long long>{0, 0, 64, 64, GREEN, 1}));
        }
        if (row.frame < 16) {
            EXPECT_EQ(play->enemies[0].getX(), 21);
        }
    }
    EXPECT_EQ(play->grid.cellAt(25, 15), CELL_FLOOR);
    EXPECT_EQ(play->grid.cellAt(26, 15), CELL_FLOOR);
    EXPECT_EQ(play->grid.cellAt(27, 15), CELL_PLAYER);
}

TEST(PlayFrame, AStandingPlayerKeepsItsCodeAndTheEnemiesStill) {
    auto play = roomForOneStep();
    for (int f = 0; f < 40; ++f) {
        playFrame(*play, {});
        ASSERT_EQ(play->grid.cellAt(25, 15), CELL_PLAYER);
        ASSERT_EQ(play->turn, TURN_PLAYER);
    }
    EXPECT_EQ(play->enemies[0].getX(), 21);
}

// The player one cell left of the goal, the next floor scripted.
std::unique_ptr<Play> besideTheGoal(int floorsLeft) {
    startWithKeysUp();
    auto play = blankPlay();
    openCells(play->grid, 20, 10, 30, 20);
    putPlayer(*play, 25, 15);
    putGoal(*play, 26, 15);
    putEnemy(*play, 0, 21, 11);
    play->floorsLeft = floorsLeft;
    scriptFloor(sixRoomFloor(0));  // no draw beyond it: the enemies get no turn
    return play;
}

// Frames 0 to 15 of a step onto the goal, with Right held.
void glideOntoTheGoal(Play& play) {
    for (int f = 0; f <= 15; ++f) {
        SCOPED_TRACE(f);
        ASSERT_EQ(playFrame(play, {RIGHT}), &play);
        ASSERT_EQ(play.grid.cellAt(26, 15), CELL_GOAL);
        ASSERT_TRUE(noCellHolds(play.grid, CELL_PLAYER));
    }
}

TEST(Goal, TheNextFloorComesInFrameSixteenWithoutAnEnemyTurn) {
    auto play = besideTheGoal(10);
    glideOntoTheGoal(*play);
    EXPECT_EQ(play->floorsLeft, 10);

    EXPECT_EQ(playFrame(*play, {RIGHT}), play.get());
    EXPECT_TRUE(kit().scriptedDraws.empty());
    EXPECT_EQ(play->floorsLeft, 9);
    EXPECT_EQ(play->turn, TURN_PLAYER);
    EXPECT_EQ(play->player.getX(), 23);
    EXPECT_EQ(play->player.getY(), 13);
    EXPECT_FALSE(play->enemies[0].moving);
    // This frame already shows the new floor: the goal three cells right and down.
    EXPECT_EQ(callsTo("DrawRectangle")[120].args,
              (std::vector<long long>{512, 448, 576, 512, RED, 1}));
    EXPECT_EQ(callsTo("DrawTextFormatted")[0].text, counterText(9));

    // Right, still held, steps on the new floor in frame 17.
    playFrame(*play, {RIGHT});
    EXPECT_EQ(play->player.getX(), 24);
    EXPECT_EQ(play->turn, TURN_MOVING);
}

struct GoalCase {
    const char* name;
    int floorsLeft;
    bool zInFrameSixteen;
    const char* next;  // "play", "title" or "clear"
};

class GoalFrame : public ::testing::TestWithParam<GoalCase> {};

TEST_P(GoalFrame, ChoosesTheNextSceneAndShowsTheNewFloorOnce) {
    const GoalCase& c = GetParam();
    auto play = besideTheGoal(c.floorsLeft);
    glideOntoTheGoal(*play);

    Scene* const returned = c.zInFrameSixteen ? playFrame(*play, {KEY_Z}) : playFrame(*play, {});
    std::unique_ptr<Scene> next(returned == play.get() ? nullptr : returned);

    EXPECT_EQ(play->floorsLeft, c.floorsLeft - 1);
    EXPECT_EQ(callsTo("DrawTextFormatted")[0].text, counterText(c.floorsLeft - 1));
    EXPECT_EQ(play->player.getX(), 23) << "the frame shows the new floor";
    const std::string expected = c.next;
    if (expected == "play") {
        EXPECT_EQ(returned, play.get());
    } else if (expected == "title") {
        EXPECT_NE(dynamic_cast<Title*>(returned), nullptr);
    } else {
        // A title chosen by Z in this update is deleted; the sanitizer build sees any leak.
        EXPECT_NE(dynamic_cast<Clear*>(returned), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Goals, GoalFrame,
                         ::testing::Values(GoalCase{"NinthGoal", 2, false, "play"},
                                           GoalCase{"TenthGoal", 1, false, "clear"},
                                           GoalCase{"ZWithTheTenthGoal", 1, true, "clear"},
                                           GoalCase{"ZWithAnEarlierGoal", 5, true, "title"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Goal, TheClearScreenFollowsTheFrameThatShowsTheCounterAtZero) {
    auto play = besideTheGoal(1);
    glideOntoTheGoal(*play);
    std::unique_ptr<Scene> clear(playFrame(*play, {}));
    ASSERT_NE(dynamic_cast<Clear*>(clear.get()), nullptr);
    EXPECT_EQ(callsTo("DrawTextFormatted")[0].text, counterText(0));

    snapshot({});
    kit().calls.clear();
    EXPECT_EQ(clear->update(), clear.get());
    const std::vector<KitCall> texts = callsTo("DrawTextAt");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "\x83\x51\x81\x5b\x83\x80\x83\x4e\x83\x8a\x83\x41\x81\x49");
}

struct ZCase {
    const char* name;
    bool zBefore;
    bool zNow;
    int turn;
    bool leaves;
};

class ZDuringPlay : public ::testing::TestWithParam<ZCase> {};

// Only a new press of Z leaves, in any turn; the frame is still played and drawn in full.
TEST_P(ZDuringPlay, ReturnsToTheTitleOnlyOnANewPress) {
    const ZCase& c = GetParam();
    auto play = roomForOneStep();
    if (c.turn == TURN_MOVING) {
        // A step under way, started by Right in an earlier frame.
        play->grid.setCell(25, 15, CELL_FLOOR);
        play->player.step(1, 0);
        play->turn = TURN_MOVING;
    }
    KeyBoard before{};
    before[KEY_Z] = c.zBefore;
    KeyBoard now = keysDown({RIGHT});
    now[KEY_Z] = c.zNow;
    kit().keyFrames = {before};
    keyUpdate();
    kit().keyFrames = {now};
    keyUpdate();
    kit().calls.clear();
    Scene* const returned = play->update();
    std::unique_ptr<Scene> next(returned == play.get() ? nullptr : returned);
    EXPECT_EQ(dynamic_cast<Title*>(returned) != nullptr, c.leaves);
    EXPECT_EQ(play->player.getX(), 26);
    EXPECT_EQ(play->turn, TURN_MOVING);
    EXPECT_EQ(callsTo("DrawRectangle")[0].args[0], -64 + 60) << "the step is drawn";
    EXPECT_EQ(callsTo("DrawTextFormatted").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    ZStates, ZDuringPlay,
    ::testing::Values(ZCase{"PressedWithAStep", false, true, TURN_PLAYER, true},
                      ZCase{"PressedWhileMoving", false, true, TURN_MOVING, true},
                      ZCase{"HeldSinceTheTitle", true, true, TURN_PLAYER, false},
                      ZCase{"Released", true, false, TURN_PLAYER, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
