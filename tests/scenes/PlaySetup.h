#pragma once

// Helpers that put a play scene into a known state and drive it one frame at a time.

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "scenes/Play.h"
#include "tests/support/FakeKit.h"

// A fresh double and a key tracker whose two snapshots are all up.
void startWithKeysUp();

// One key snapshot with exactly these keys down; the previous snapshot is the last one taken.
void snapshot(std::initializer_list<int> keys);

// Two snapshots, so that every key reads from `before` and `now` alone.
void keysRead(std::initializer_list<int> before, std::initializer_list<int> now);

// A play scene on a floor of solid wall with no enemy alive and the actors at rest. Random
// draws are scripted afterwards with an empty script, so any unexpected draw fails the test.
std::unique_ptr<Play> blankPlay();

// Opens every cell of the rectangle, both corners included.
void openCells(FloorGrid& grid, int x1, int y1, int x2, int y2);
void putPlayer(Play& play, int x, int y);
void putGoal(Play& play, int x, int y);
void putEnemy(Play& play, int slot, int x, int y);

// One frame of the play scene: a key snapshot with these keys down, then `update`.
// The recorded calls are those of the update alone.
Scene* playFrame(Play& play, std::initializer_list<int> keys);

struct Cell {
    int x;
    int y;
    bool operator==(const Cell&) const = default;
};

// Scripted draws for one new floor: a generated floor, then the player's, the goal's and the
// enemies' cells. Each placement is a list of attempts; the last one must be accepted.
struct FloorScript {
    std::vector<FakeKit::Draw> floor;
    std::vector<Cell> playerTries;
    std::vector<Cell> goalTries;
    int enemyCountDraw;
    std::vector<Cell> enemyCells;
};

// Six rooms in blocks 2, 4, 7, 9, 11 and 13, all joined; room of block 7: columns 22-27,
// rows 12-17; a corridor along row 5 from column 25 to 44.
FloorScript sixRoomFloor(int enemyCountDraw);
// Five rooms in blocks 1, 3, 5, 12 and 13; the room of block 5 is cut off.
FloorScript fiveRoomFloor();

void scriptFloor(const FloorScript& script);

// The drawing calls of the recorded calls, in order.
std::vector<KitCall> drawCalls();

// "F%d階" as the kit formats it.
std::string counterText(int floorsLeft);

// Colour codes as the double packs them: 0xRRGGBB.
constexpr long long RED = 0xff0000;
constexpr long long GREEN = 0x00ff00;
constexpr long long BLUE = 0x0000ff;
constexpr long long WHITE = 0xffffff;
constexpr long long DARK_RED = 0x800000;
