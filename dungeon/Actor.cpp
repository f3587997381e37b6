/*
 * Keeps an actor's cell and the pixel offset it is still drawn short of that cell while it glides
 * after a step.
 */
#include "dungeon/Actor.h"

namespace {

constexpr int CELL_PIXELS = 64;
constexpr int GLIDE_STEP = 4;

int towardsZero(int offset) {
    if (offset > 0) {
        return offset - GLIDE_STEP;
    }
    if (offset < 0) {
        return offset + GLIDE_STEP;
    }
    return 0;
}

}  // namespace

Actor::Actor() : Actor(0, 0) {}

Actor::Actor(int column, int row) : x(column), y(row), ox(0), oy(0), moving(0) {}

void Actor::setPos(int column, int row) {
    x = column;
    y = row;
}

void Actor::step(int dx, int dy) {
    x = x + dx;
    y = y + dy;
    ox = dx * CELL_PIXELS;
    oy = dy * CELL_PIXELS;
    moving = 1;
}

void Actor::updateMotion() {
    if (ox == 0 && oy == 0) {
        moving = 0;
    }
    if (!moving) {
        return;
    }
    // Four pixels a call: after step(1, 0) sets ox to 64, sixteen calls bring it to 0 and the
    // seventeenth clears moving.
    ox = towardsZero(ox);
    oy = towardsZero(oy);
}

Enemy::Enemy() : Enemy(0, 0) {}

Enemy::Enemy(int column, int row) : Actor(column, row), alive(0) {}
