/*
 * Checks Play::enemyTurn against a scripted random source, where each try of an enemy costs two
 * GetRandomUpTo(2) draws, x before y. Each test places the player, the goal and enemies in an open
 * room, sets the turn to TURN_ENEMY, calls enemyTurn once and then reads enemy positions, step
 * offsets and grid codes. An empty script fails on any draw, so an emptied script after the call
 * also proves how many draws were taken. The last test swaps in real random numbers for many turns
 * and checks that the grid stays consistent.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "scenes/Play.h"
#include "tests/scenes/PlaySetup.h"

namespace {

// A draw of GetRandomUpTo(2) that gives the direction d (-1, 0 or +1).
FakeKit::Draw direction(int d) {
    // The draw's bound is 2 and its value is d + 1, so d = -1 is scripted as {2, 0} and d = +1 as
    // {2, 2}.
    return {2, d + 1};
}

// One try is two draws, x before y, so {-1, 1} becomes {2, 0} then {2, 2}.
void scriptTries(std::initializer_list<Cell> tries) {
    for (const Cell& t : tries) {
        kit().scriptedDraws.push_back(direction(t.x));
        kit().scriptedDraws.push_back(direction(t.y));
    }
}

// An open room (columns 20-30, rows 10-20) with the player and the goal far from the enemies.
class EnemyTurn : public ::testing::Test {
  protected:
    void SetUp() override {
        startWithKeysUp();
        play = blankPlay();
        openCells(play->grid, 20, 10, 30, 20);
        putPlayer(*play, 29, 19);
        putGoal(*play, 29, 11);
        // enemyTurn acts only in TURN_ENEMY, so each test starts there unless it changes the turn
        // on purpose.
        play->turn = TURN_ENEMY;
    }

    Cell at(int slot) const { return {play->enemies[slot].getX(), play->enemies[slot].getY()}; }

    int cell(int x, int y) const { return play->grid.cellAt(x, y); }

    std::unique_ptr<Play> play;
};

TEST_F(EnemyTurn, OutsideTheEnemiesTurnDrawsNothingAndChangesNothing) {
    putEnemy(*play, 0, 22, 12);
    for (int turn : {TURN_PLAYER, TURN_MOVING}) {
        play->turn = turn;
        play->enemyTurn();  // the empty script fails on any draw
        EXPECT_EQ(play->turn, turn);
        EXPECT_EQ(at(0), (Cell{22, 12}));
        EXPECT_FALSE(play->enemies[0].moving);
    }
}

TEST_F(EnemyTurn, WithNoEnemyAliveDrawsNothingAndReturnsTheTurn) {
    play->enemyTurn();
    EXPECT_EQ(play->turn, TURN_PLAYER);
}

TEST_F(EnemyTurn, FirstEmptyFloorTryWinsAndMovesCodeAndOffsets) {
    putEnemy(*play, 0, 22, 12);
    // Its own cell fails, then (-1, +1) wins.
    scriptTries({{0, 0}, {-1, 1}});
    play->enemyTurn();
    // The emptied script shows exactly four draws were used, two for each try.
    EXPECT_TRUE(kit().scriptedDraws.empty());
    EXPECT_EQ(at(0), (Cell{21, 13}));
    // The offsets are the step times 64, so dx = -1 gives ox = -64 and dy = +1 gives oy = 64, and
    // drawActor first shows the enemy on the cell it left.
    EXPECT_EQ(play->enemies[0].ox, -64);
    EXPECT_EQ(play->enemies[0].oy, 64);
    EXPECT_TRUE(play->enemies[0].moving);
    EXPECT_EQ(cell(22, 12), CELL_FLOOR);
    EXPECT_EQ(cell(21, 13), CELL_ENEMY);
    EXPECT_EQ(play->turn, TURN_PLAYER);
}

TEST_F(EnemyTurn, TheFifthTryCanStillWin) {
    putEnemy(*play, 0, 20, 10);  // the room's top-left corner
    // (-1, 0), (0, -1) and (-1, -1) leave the room and (0, 0) is the enemy's own cell, so only (1,
    // 0) reaches floor at (21, 10).
    scriptTries({{-1, 0}, {0, -1}, {-1, -1}, {0, 0}, {1, 0}});
    play->enemyTurn();
    EXPECT_TRUE(kit().scriptedDraws.empty());
    EXPECT_EQ(at(0), (Cell{21, 10}));
}

TEST_F(EnemyTurn, ABoxedInEnemyStaysAfterTenDrawsAndTheNextSlotFollows) {
    // Slot 0 at (25, 15) with the player, the goal, another enemy and walls all around.
    putPlayer(*play, 26, 15);
    putGoal(*play, 24, 15);
    putEnemy(*play, 0, 25, 15);
    putEnemy(*play, 3, 25, 16);
    for (Cell wall : {Cell{24, 14}, Cell{25, 14}, Cell{26, 14}, Cell{24, 16}, Cell{26, 16}}) {
        play->grid.setCell(wall.x, wall.y, CELL_WALL);
    }
    // Right is the player, left the goal, down slot 3, (0, 0) itself and (1, 1) a wall, so after
    // these five tries slot 0 stays with its offsets and code unchanged.
    scriptTries({{1, 0}, {-1, 0}, {0, 1}, {0, 0}, {1, 1}});
    scriptTries({{0, 1}});  // slot 3 steps down
    // Slots 1 and 2 are not alive and take no draws, so the sixth try belongs to slot 3.
    play->enemyTurn();
    EXPECT_TRUE(kit().scriptedDraws.empty());
    EXPECT_EQ(at(0), (Cell{25, 15}));
    EXPECT_FALSE(play->enemies[0].moving);
    EXPECT_EQ(play->enemies[0].ox, 0);
    EXPECT_EQ(cell(25, 15), CELL_ENEMY);
    EXPECT_EQ(cell(26, 15), CELL_PLAYER);
    EXPECT_EQ(cell(24, 15), CELL_GOAL);
    EXPECT_EQ(at(3), (Cell{25, 17}));
    EXPECT_EQ(cell(25, 16), CELL_FLOOR);
}

// Slots move in order and each move rewrites the grid at once, so slot 1 already sees (24, 15) as
// floor.
TEST_F(EnemyTurn, ALaterSlotMayEnterTheCellAnEarlierSlotLeft) {
    putEnemy(*play, 0, 24, 15);
    putEnemy(*play, 1, 25, 15);
    scriptTries({{-1, 0}});  // slot 0 to (23, 15)
    scriptTries({{-1, 0}});  // slot 1 into (24, 15)
    play->enemyTurn();
    EXPECT_EQ(at(0), (Cell{23, 15}));
    EXPECT_EQ(at(1), (Cell{24, 15}));
    EXPECT_EQ(cell(23, 15), CELL_ENEMY);
    EXPECT_EQ(cell(24, 15), CELL_ENEMY);
    EXPECT_EQ(cell(25, 15), CELL_FLOOR);
}

TEST_F(EnemyTurn, ALaterSlotCannotEnterTheCellAnEarlierSlotEntered) {
    putEnemy(*play, 0, 24, 15);
    putEnemy(*play, 1, 26, 15);
    scriptTries({{1, 1}});           // slot 0 to (25, 16)
    scriptTries({{-1, 1}, {1, 0}});  // slot 1 refused there, then to (27, 15)
    play->enemyTurn();
    EXPECT_TRUE(kit().scriptedDraws.empty());
    EXPECT_EQ(at(0), (Cell{25, 16}));
    EXPECT_EQ(at(1), (Cell{27, 15}));
}

TEST_F(EnemyTurn, ADiagonalStepPassesBetweenTwoWalls) {
    putEnemy(*play, 0, 25, 15);
    // Only the target cell is checked, so two walls beside the diagonal do not block (1, 1).
    play->grid.setCell(26, 15, CELL_WALL);
    play->grid.setCell(25, 16, CELL_WALL);
    scriptTries({{1, 1}});
    play->enemyTurn();
    EXPECT_EQ(at(0), (Cell{26, 16}));
}

// Many turns with real random numbers among the player, the goal and each other: no enemy ever
// enters a cell that is not empty floor, and each moves at most one cell a turn.
TEST_F(EnemyTurn, NeverEntersThePlayerTheGoalOrAnotherEnemy) {
    putPlayer(*play, 25, 15);
    putGoal(*play, 26, 15);
    const Cell starts[] = {{24, 14}, {25, 14}, {26, 14}, {24, 16}, {25, 16},
                           {26, 16}, {27, 15}, {24, 15}, {27, 14}, {27, 16}};
    for (int i = 0; i < ENEMY_SLOTS; ++i) {
        putEnemy(*play, i, starts[i].x, starts[i].y);
    }
    useRealRandom(11);
    kit().recording = false;
    int moves = 0;
    for (int turn = 0; turn < 500; ++turn) {
        Cell before[ENEMY_SLOTS];
        for (int i = 0; i < ENEMY_SLOTS; ++i) {
            before[i] = at(i);
        }
        play->turn = TURN_ENEMY;
        play->enemyTurn();
        ASSERT_EQ(cell(25, 15), CELL_PLAYER);
        ASSERT_EQ(cell(26, 15), CELL_GOAL);
        int enemyCells = 0;
        for (int x = 20; x <= 30; ++x) {
            for (int y = 10; y <= 20; ++y) {
                enemyCells += cell(x, y) == CELL_ENEMY;
            }
        }
        // Exactly ENEMY_SLOTS enemy codes in the room means no enemy overwrote another, the player
        // or the goal, and none left a stale code behind.
        ASSERT_EQ(enemyCells, ENEMY_SLOTS);
        for (int i = 0; i < ENEMY_SLOTS; ++i) {
            ASSERT_EQ(cell(at(i).x, at(i).y), CELL_ENEMY);
            // Each axis changes by at most one, so a diagonal step still counts as one move.
            ASSERT_LE(std::abs(at(i).x - before[i].x), 1);
            ASSERT_LE(std::abs(at(i).y - before[i].y), 1);
            moves += !(at(i) == before[i]);
        }
    }
    // Over 500 turns up to 500 × ENEMY_SLOTS moves are possible, and more than 1000 shows the
    // crowded enemies still move.
    EXPECT_GT(moves, 1000) << "the enemies hardly moved";
}

}  // namespace
