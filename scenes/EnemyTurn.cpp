#include "platform/Platform.h"
#include "scenes/Play.h"

namespace {

constexpr int ENEMY_TRIES = 5;

// -1, 0 or +1 with equal chance.
int randomDirection() {
    return GetRandomUpTo(2) - 1;
}

// Up to five random tries; the first that names an empty floor cell is taken, else it stays.
void moveEnemy(FloorGrid& grid, Enemy& enemy) {
    const int x = enemy.getX();
    const int y = enemy.getY();
    for (int i = 0; i < ENEMY_TRIES; ++i) {
        const int mx = randomDirection();
        const int my = randomDirection();
        if (grid.cellAt(x + mx, y + my) == CELL_FLOOR) {
            grid.setCell(x, y, CELL_FLOOR);
            enemy.step(mx, my);
            grid.setCell(x + mx, y + my, CELL_ENEMY);
            return;
        }
    }
}

}  // namespace

// The grid is updated after each enemy, so later slots see where earlier ones went.
void Play::enemyTurn() {
    if (turn != TURN_ENEMY) {
        return;
    }
    for (Enemy& enemy : enemies) {
        if (enemy.alive) {
            moveEnemy(grid, enemy);
        }
    }
    turn = TURN_PLAYER;
}
