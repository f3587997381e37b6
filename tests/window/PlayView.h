#pragma once

// What the play screen shows, read from a screenshot: the view of 64-pixel cells around the
// player, the player's square fixed at the window's centre, and the floor counter.

#include <cstdint>
#include <optional>

#include "xdriver/Screenshot.h"

constexpr int VIEW_CELL_PIXELS = 64;
// Cells wholly on the screen while the view is at rest, and where the player's cell is among them.
constexpr int VIEW_COLUMNS = 10;
constexpr int VIEW_ROWS = 8;
constexpr int PLAYER_VIEW_COLUMN = 5;
constexpr int PLAYER_VIEW_ROW = 4;

constexpr int PLAYER_LEFT = 320;
constexpr int PLAYER_TOP = 256;
constexpr int PLAYER_RIGHT = 384;
constexpr int PLAYER_BOTTOM = 320;

constexpr std::uint32_t VIEW_WALL = 0x800000;
constexpr std::uint32_t VIEW_FLOOR = 0xFFFFFF;
constexpr std::uint32_t VIEW_GOAL = 0xFF0000;
constexpr std::uint32_t VIEW_ENEMY = 0x00FF00;
constexpr std::uint32_t VIEW_PLAYER = 0x0000FF;

// The counter "F%d階" in red with its top-left corner at (10, 10), 16 pixels high: the box holds
// its four characters with room to spare, within the view's top-left cell.
constexpr int COUNTER_LEFT = 10;
constexpr int COUNTER_TOP = 10;
constexpr int COUNTER_RIGHT = 64;
constexpr int COUNTER_BOTTOM = 30;
// A red "F10階" makes well over this many red pixels.
constexpr int COUNTER_RED_PIXELS = 40;

bool inPlayerSquare(int x, int y);
// The counter with a margin for the glyphs' edges: what stays in place while the view scrolls.
bool nearCounter(int x, int y);

// Exactly the player's square in blue: every pixel of (320, 256)-(384, 320), and none of the
// pixels that border it.
bool showsPlayerSquare(const Screenshot& shot);

// The colour of the cell under the counter, at rest: its top-left corner, clear of the text.
std::uint32_t counterBackground(const Screenshot& shot);
// Pixels of the counter's box in a clear red that the cell under it does not have.
int counterRedPixels(const Screenshot& shot);
// Pixels of the view's top-left cell above or left of (10, 10) that differ from the cell.
int markedPixelsBeforeCounter(const Screenshot& shot);

// The colour of the view's cell (column, row) at rest, 0 to 9 and 0 to 7 from the top left; none
// if the 64 x 64 square is not of one colour.
std::optional<std::uint32_t> viewCellColour(const Screenshot& shot, int column, int row);
