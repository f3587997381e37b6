#include "scenes/Play.h"

// Placeholder until the play scene lands: a scene that draws nothing and stays.
Play::Play() : floorsLeft(FLOORS_PER_GAME), turn(TURN_PLAYER) {}

Scene* Play::update() {
    return next;
}
