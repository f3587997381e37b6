#include "app/KeyTracker.h"
#include "scenes/Clear.h"
#include "scenes/Play.h"
#include "scenes/Title.h"

namespace {

// Whether the player now rests on the goal; otherwise the player's code goes into its cell.
bool arrivedOnGoal(FloorGrid& grid, const Actor& player) {
    if (grid.cellAt(player.getX(), player.getY()) != CELL_GOAL) {
        grid.setCell(player.getX(), player.getY(), CELL_PLAYER);
        return false;
    }
    return !player.moving;
}

}  // namespace

Scene* Play::update() {
    input();
    logic();
    draw();
    return next;
}

// Z is read in every frame, the arrow keys only in the player's turn.
void Play::input() {
    if (keyIs(KEY_Z, KEY_PRESSED)) {
        next = new Title();
    }
    if (turn == TURN_PLAYER) {
        playerInput(player);
    }
}

void Play::logic() {
    player.updateMotion();
    for (Enemy& enemy : enemies) {
        if (enemy.alive) {
            enemy.updateMotion();
        }
    }
    if (arrivedOnGoal(grid, player)) {
        // newFloor hands the turn back to the player, so a step onto the goal gets no answer.
        newFloor();
        --floorsLeft;
        if (floorsLeft <= 0) {
            // The clear screen wins over a title chosen by Z in this same update.
            Scene* const clear = new Clear();
            if (next != this) {
                delete next;
            }
            next = clear;
        }
    }
    if (turn == TURN_MOVING && !player.moving) {
        turn = TURN_ENEMY;
    }
    enemyTurn();
}
