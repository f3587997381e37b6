/*
 * Puts a Play into known states for the scene tests through the recording double returned by
 * kit(). Each key snapshot is pushed onto kit().keyFrames and then consumed by keyUpdate, which
 * advances the tracker by one frame. blankPlay and the put and open helpers shape a floor by hand,
 * and scriptFloor queues the random draws that a new floor consumes. Calls recorded during setup
 * are cleared, so tests see only their own calls.
 */
#include "tests/scenes/PlaySetup.h"

#include "app/KeyTracker.h"
#include "tests/support/ExampleFloors.h"

// The tracker keeps a previous and a current snapshot, so two updates are needed to fill both.
void startWithKeysUp() {
    resetKit();
    keyUpdate();
    keyUpdate();
    kit().calls.clear();
}

void snapshot(std::initializer_list<int> keys) {
    kit().keyFrames.push_back(keysDown(keys));
    keyUpdate();
}

void keysRead(std::initializer_list<int> before, std::initializer_list<int> now) {
    snapshot(before);
    snapshot(now);
    kit().calls.clear();
}

std::unique_ptr<Play> blankPlay() {
    // Play's constructor draws random numbers for its floor, so real draws serve construction
    // only; afterwards the floor is walled over and every enemy is marked dead.
    useRealRandom(7);
    auto play = std::make_unique<Play>();
    for (int x = 0; x < GRID_COLUMNS; ++x) {
        for (int y = 0; y < GRID_ROWS; ++y) {
            play->grid.setCell(x, y, CELL_WALL);
        }
    }
    for (Enemy& enemy : play->enemies) {
        enemy.alive = 0;
    }
    kit().realRandom = false;
    kit().scriptedDraws.clear();
    kit().calls.clear();
    return play;
}

void openCells(FloorGrid& grid, int x1, int y1, int x2, int y2) {
    for (int x = x1; x <= x2; ++x) {
        for (int y = y1; y <= y2; ++y) {
            grid.setCell(x, y, CELL_FLOOR);
        }
    }
}

// Actor position and grid code are set together, because the tests expect the two to agree.
void putPlayer(Play& play, int x, int y) {
    play.player.setPos(x, y);
    play.grid.setCell(x, y, CELL_PLAYER);
}

void putGoal(Play& play, int x, int y) {
    play.goal.setPos(x, y);
    play.grid.setCell(x, y, CELL_GOAL);
}

void putEnemy(Play& play, int slot, int x, int y) {
    play.enemies[slot].setPos(x, y);
    play.enemies[slot].alive = 1;
    play.grid.setCell(x, y, CELL_ENEMY);
}

Scene* playFrame(Play& play, std::initializer_list<int> keys) {
    snapshot(keys);
    kit().calls.clear();
    return play.update();
}

// enemyCountDraw must lie in 0-5, because scriptFloor reads enemyCountDraw + 5 of the ten enemy
// cells listed below.
FloorScript sixRoomFloor(int enemyCountDraw) {
    return FloorScript{
        SIX_ROOM_DRAWS,
        // A wall, then a corridor cell of row 5, then a room cell.
        {{0, 0}, {30, 5}, {23, 13}},
        // The player's cell first.
        {{23, 13}, {26, 16}},
        enemyCountDraw,
        // Room corners of five rooms.
        {{22, 2},
         {28, 8},
         {43, 13},
         {46, 16},
         {12, 22},
         {16, 26},
         {41, 1},
         {47, 7},
         {32, 22},
         {37, 27}},
    };
}

FloorScript fiveRoomFloor() {
    return FloorScript{
        FIVE_ROOM_DRAWS, {{4, 14}}, {{25, 24}}, 0, {{12, 2}, {17, 7}, {31, 1}, {38, 8}, {34, 24}},
    };
}

namespace {

void scriptTries(const std::vector<Cell>& tries) {
    for (const Cell& cell : tries) {
        // Each attempt is two draws, column before row, so the scene must draw a cell's column
        // before its row.
        kit().scriptedDraws.push_back({GRID_COLUMNS - 1, cell.x});
        kit().scriptedDraws.push_back({GRID_ROWS - 1, cell.y});
    }
}

}  // namespace

void scriptFloor(const FloorScript& script) {
    kit().realRandom = false;
    for (const FakeKit::Draw& draw : script.floor) {
        kit().scriptedDraws.push_back(draw);
    }
    scriptTries(script.playerTries);
    scriptTries(script.goalTries);
    // A draw of 0 gives 5 enemies and a draw of 5 gives 10, each placed by one attempt.
    kit().scriptedDraws.push_back({5, script.enemyCountDraw});
    const int enemies = script.enemyCountDraw + 5;
    for (int i = 0; i < enemies; ++i) {
        scriptTries({script.enemyCells[static_cast<std::size_t>(i)]});
    }
}

std::vector<KitCall> drawCalls() {
    std::vector<KitCall> found;
    for (const KitCall& call : kit().calls) {
        if (call.op == "DrawRectangle" || call.op == "DrawTextFormatted" ||
            call.op == "DrawTextAt") {
            found.push_back(call);
        }
    }
    return found;
}

std::string counterText(int floorsLeft) {
    return "F" + std::to_string(floorsLeft) + "\x8a\x4b";
}
