#pragma once

#include <X11/Xlib.h>

#include <array>

// Which key of the kit an X key code is, as SDL reads it. X servers on Linux (Xorg with evdev or
// libinput, Xwayland, Xvfb) number their keys as the kernel's input layer does, plus 8; SDL reads
// a key by that place on the board, except where the layout gives it another function key (Caps
// Lock made a Control, say), which SDL reads by what it does.

// The offset between an X key code and the kernel's input code on such a server.
constexpr int X_KEYCODE_OFFSET = 8;

// The DirectInput code of the key at kernel input code `inputCode` whose first keysym is
// `keysym`, where SDL is sure to read it so: a key that types a character, or a function key that
// does what such a key does at that place. 0 otherwise, and for a key that the kit does not read.
int heldKeyCode(int inputCode, KeySym keysym);

// The DirectInput code of every X key code (0 to 255) of the server behind `display`, as
// heldKeyCode gives it, from the keyboard mapping that SDL took at its start; all 0 where the
// server numbers its keys otherwise.
std::array<unsigned char, 256> heldKeyCodes(Display* display);
