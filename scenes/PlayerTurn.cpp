#include "app/KeyTracker.h"
#include "scenes/Play.h"

namespace {

// Held or newly pressed: the current snapshot shows the key down.
bool isDown(int key) {
    return keyState(key) <= KEY_PRESSED;
}

// The player may walk onto floor and onto the goal; walls and enemies block.
bool canEnter(const FloorGrid& grid, int column, int row) {
    return grid.cellAt(column, row) <= CELL_FLOOR;
}

struct OrthogonalRow {
    int key;
    int dx;
    int dy;
};

// Tried in this order, so Up wins over Right, Right over Left and Left over Down.
constexpr OrthogonalRow ORTHOGONAL_ROWS[] = {
    {KEY_UP_ARROW, 0, -1},
    {KEY_RIGHT_ARROW, 1, 0},
    {KEY_LEFT_ARROW, -1, 0},
    {KEY_DOWN_ARROW, 0, 1},
};

struct DiagonalRow {
    int verticalKey;
    int horizontalKey;
    int dx;
    int dy;
};

constexpr DiagonalRow DIAGONAL_ROWS[] = {
    {KEY_UP_ARROW, KEY_RIGHT_ARROW, 1, -1},
    {KEY_UP_ARROW, KEY_LEFT_ARROW, -1, -1},
    {KEY_DOWN_ARROW, KEY_RIGHT_ARROW, 1, 1},
    {KEY_DOWN_ARROW, KEY_LEFT_ARROW, -1, 1},
};

// A blocked row passes on to the next one.
void stepOrthogonally(const FloorGrid& grid, Actor& actor) {
    const int x = actor.getX();
    const int y = actor.getY();
    for (const OrthogonalRow& row : ORTHOGONAL_ROWS) {
        if (isDown(row.key) && canEnter(grid, x + row.dx, y + row.dy)) {
            actor.step(row.dx, row.dy);
            return;
        }
    }
}

// Diagonal steps lead only from a room cell to a room cell, never through a corridor.
void stepDiagonally(const FloorGrid& grid, Actor& actor) {
    const int x = actor.getX();
    const int y = actor.getY();
    if (!grid.isRoomCell(x, y)) {
        return;
    }
    for (const DiagonalRow& row : DIAGONAL_ROWS) {
        const int tx = x + row.dx;
        const int ty = y + row.dy;
        if (isDown(row.verticalKey) && isDown(row.horizontalKey) && grid.isRoomCell(tx, ty) &&
            canEnter(grid, tx, ty)) {
            actor.step(row.dx, row.dy);
            return;
        }
    }
}

}  // namespace

// The player's cell is cleared here in every call; logic writes the player's code back into
// whichever cell the player then stands on.
void Play::playerInput(Actor& actor) {
    if (!actor.moving) {
        grid.setCell(actor.getX(), actor.getY(), CELL_FLOOR);
        if (isDown(KEY_X)) {
            stepDiagonally(grid, actor);
        } else {
            stepOrthogonally(grid, actor);
        }
    }
    if (actor.moving) {
        turn = TURN_MOVING;
    }
}
