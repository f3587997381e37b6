/*
 * Checks that a new Play and Play::newFloor consume exactly the scripted draws and put the player,
 * the goal and the enemies where the script says. Each test scripts the double's draws with
 * scriptFloor, then builds or advances the floor. It compares actor positions with the script, and
 * the grid's codes with the actors through expectCodesMatchActors. FreshPlay runs for the fewest
 * and the most enemies, and NewFloor shows which state a second floor keeps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "scenes/Play.h"
#include "tests/scenes/PlaySetup.h"

namespace {

// Scans column by column, so the result is ordered by x then y, which is the same order that
// sorted gives the alive enemies.
std::vector<Cell> cellsHolding(const FloorGrid& grid, int code) {
    std::vector<Cell> found;
    for (int x = 0; x < GRID_COLUMNS; ++x) {
        for (int y = 0; y < GRID_ROWS; ++y) {
            if (grid.cellAt(x, y) == code) {
                found.push_back({x, y});
            }
        }
    }
    return found;
}

// Enemy slots list cells in slot order, which need not match the scan order of cellsHolding.
std::vector<Cell> sorted(std::vector<Cell> cells) {
    std::sort(cells.begin(), cells.end(),
              [](Cell a, Cell b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    return cells;
}

Cell cellOf(const Actor& actor) {
    return {actor.getX(), actor.getY()};
}

void expectAtRest(const Actor& actor) {
    EXPECT_EQ(actor.ox, 0);
    EXPECT_EQ(actor.oy, 0);
    EXPECT_FALSE(actor.moving);
}

// The grid holds the player's, the goal's and each alive enemy's code at their cells and no
// other actor code.
void expectCodesMatchActors(const Play& play) {
    EXPECT_EQ(cellsHolding(play.grid, CELL_PLAYER), std::vector<Cell>{cellOf(play.player)});
    EXPECT_EQ(cellsHolding(play.grid, CELL_GOAL), std::vector<Cell>{cellOf(play.goal)});
    std::vector<Cell> alive;
    for (const Enemy& enemy : play.enemies) {
        if (enemy.alive) {
            alive.push_back(cellOf(enemy));
        }
    }
    EXPECT_EQ(cellsHolding(play.grid, CELL_ENEMY), sorted(alive));
}

class FreshPlay : public ::testing::TestWithParam<int> {};

TEST_P(FreshPlay, PlacesEveryoneOnFloorOneInDrawOrder) {
    const int enemyCountDraw = GetParam();
    // Draws of 0 and 5 give 5 and 10 alive enemies.
    const int n = enemyCountDraw + 5;
    startWithKeysUp();
    const FloorScript script = sixRoomFloor(enemyCountDraw);
    scriptFloor(script);

    Play play;

    EXPECT_TRUE(kit().scriptedDraws.empty()) << "a new floor left scripted draws unused";
    EXPECT_EQ(play.floorsLeft, 10);
    EXPECT_EQ(play.turn, TURN_PLAYER);
    EXPECT_EQ(cellOf(play.player), (Cell{23, 13}));
    EXPECT_EQ(cellOf(play.goal), (Cell{26, 16}));
    for (int i = 0; i < ENEMY_SLOTS; ++i) {
        SCOPED_TRACE(i);
        const Enemy& enemy = play.enemies[i];
        EXPECT_EQ(static_cast<bool>(enemy.alive), i < n);
        EXPECT_EQ(cellOf(enemy),
                  i < n ? script.enemyCells[static_cast<std::size_t>(i)] : (Cell{0, 0}));
        expectAtRest(enemy);
    }
    expectAtRest(play.player);
    expectAtRest(play.goal);
    expectCodesMatchActors(play);
    for (const KitCall& call : kit().calls) {
        EXPECT_EQ(call.op, "GetRandomUpTo") << "building a floor only draws random numbers";
    }
}

INSTANTIATE_TEST_SUITE_P(FewestAndMostEnemies, FreshPlay, ::testing::Values(0, 5),
                         ::testing::PrintToStringParamName());

TEST(NewFloor, ReplacesTheFloorAndHandsTheTurnBackButKeepsTheCounter) {
    startWithKeysUp();
    scriptFloor(sixRoomFloor(5));
    Play play;
    // These are values a new game never has, so the checks below can tell kept state from reset
    // state.
    play.floorsLeft = 7;
    play.turn = TURN_MOVING;
    // A second copy of the first script, kept so the slots the new floor leaves dead can be
    // compared against it.
    const std::vector<Cell> oldEnemies = sixRoomFloor(5).enemyCells;

    const FloorScript next = fiveRoomFloor();
    scriptFloor(next);
    play.newFloor();

    EXPECT_TRUE(kit().scriptedDraws.empty());
    EXPECT_EQ(play.floorsLeft, 7);
    EXPECT_EQ(play.turn, TURN_PLAYER);
    EXPECT_EQ(cellOf(play.player), (Cell{4, 14}));
    EXPECT_EQ(cellOf(play.goal), (Cell{25, 24}));
    for (int i = 0; i < ENEMY_SLOTS; ++i) {
        SCOPED_TRACE(i);
        const bool alive = i < 5;
        EXPECT_EQ(static_cast<bool>(play.enemies[i].alive), alive);
        // Slots beyond the new count stay where the last floor left them.
        EXPECT_EQ(cellOf(play.enemies[i]), alive ? next.enemyCells[static_cast<std::size_t>(i)]
                                                 : oldEnemies[static_cast<std::size_t>(i)]);
    }
    expectCodesMatchActors(play);
    // The old actors' cells hold what the new floor made of them.
    for (const Cell& cell : {Cell{23, 13}, Cell{26, 16}, oldEnemies[8], oldEnemies[9]}) {
        const int code = play.grid.cellAt(cell.x, cell.y);
        EXPECT_TRUE(code == CELL_WALL || code == CELL_FLOOR) << cell.x << "," << cell.y;
    }
}

}  // namespace
