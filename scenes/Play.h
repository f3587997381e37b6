#pragma once

#include "dungeon/Actor.h"
#include "dungeon/FloorGrid.h"
#include "platform/Platform.h"
#include "scenes/Scene.h"

// Turn states.
constexpr int TURN_PLAYER = 0;
constexpr int TURN_MOVING = 1;
constexpr int TURN_ENEMY = 2;

constexpr int ENEMY_SLOTS = 10;
constexpr int FLOORS_PER_GAME = 10;

// A game in progress: the floor, the player, the goal and the enemies.
class Play : public Scene {
  public:
    Play();
    Scene* update() override;

    void newFloor();
    void placeEnemies();
    void playerInput(Actor& actor);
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
