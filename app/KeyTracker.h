#pragma once

// Key states, from the previous and the current snapshot.
constexpr int KEY_HELD = 0;      // down, down
constexpr int KEY_PRESSED = 1;   // up, down
constexpr int KEY_RELEASED = 2;  // down, up
constexpr int KEY_UP = 3;        // up, up

// Snapshot entries: 0 to 255 are DirectInput scan codes, then the two mouse buttons.
constexpr int KEY_ENTRIES = 258;
constexpr int KEY_MOUSE_RIGHT = 256;
constexpr int KEY_MOUSE_LEFT = 257;

// Scan codes of the keys the game reads.
constexpr int KEY_Z = 44;
constexpr int KEY_X = 45;
constexpr int KEY_C = 46;
constexpr int KEY_UP_ARROW = 200;
constexpr int KEY_LEFT_ARROW = 203;
constexpr int KEY_RIGHT_ARROW = 205;
constexpr int KEY_DOWN_ARROW = 208;

void keyUpdate();
int keyState(int entry);
bool keyIs(int entry, int state);
