#include "scenes/Play.h"

#include "platform/Platform.h"

namespace {

constexpr int FEWEST_ENEMIES = 5;
constexpr int EXTRA_ENEMIES_UP_TO = 5;

}  // namespace

// The grid and the turn are left to newFloor, which writes both before anything reads them.
Play::Play() : player(), goal(0, 0), enemies() {
    newFloor();
    floorsLeft = FLOORS_PER_GAME;
}

void Play::newFloor() {
    grid.generateFloor();
    int x = 0;
    int y = 0;
    grid.placeOnFreeCell(x, y, CELL_PLAYER);
    player.setPos(x, y);
    grid.placeOnFreeCell(x, y, CELL_GOAL);
    goal.setPos(x, y);
    placeEnemies();
    turn = TURN_PLAYER;
}

// Slots beyond the floor's count keep their old cell; nothing reads a slot that is not alive.
void Play::placeEnemies() {
    const int n = GetRandomUpTo(EXTRA_ENEMIES_UP_TO) + FEWEST_ENEMIES;
    for (Enemy& enemy : enemies) {
        enemy.alive = 0;
    }
    int x = 0;
    int y = 0;
    for (int i = 0; i < n; ++i) {
        grid.placeOnFreeCell(x, y, CELL_ENEMY);
        enemies[i].setPos(x, y);
        enemies[i].alive = 1;
    }
}
