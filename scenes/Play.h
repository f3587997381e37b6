#pragma once

#include "dungeon/Actor.h"
#include "dungeon/FloorGrid.h"
#include "platform/Platform.h"
#include "scenes/Scene.h"

// Turn states.
constexpr int TURN_PLAYER = 0;
constexpr int TURN_MOVING = 1;
constexpr int TURN_ENEMY = 2;  // begins and ends inside one logic step

constexpr int ENEMY_SLOTS = 10;
constexpr int FLOORS_PER_GAME = 10;

// A game in progress: the floor, the player, the goal and the enemies.
class Play : public Scene {
  public:
    Play();
    Scene* update() override;

    // A fresh floor with the player, the goal and the enemies placed on it.
    void newFloor();
    void placeEnemies();

    // The player's turn: one step from the arrow keys, diagonal while X is down.
    void playerInput(Actor& actor);

    // The enemies' answer to a completed step of the player.
    void enemyTurn();

    void draw();
    void drawActor(const Actor& viewer, const Actor& actor, ColorCode color);
    void drawEnemies();

    void input();
    void logic();

    Actor player;
    FloorGrid grid;
    Actor goal;
    int floorsLeft;
    Enemy enemies[ENEMY_SLOTS];
    int turn;
};
