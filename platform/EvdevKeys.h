#pragma once

#include <SDL2/SDL_scancode.h>

// X servers on Linux (Xorg, Xwayland, Xvfb) number their keys as the kernel's input layer does,
// plus 8. SDL's scancode of the key with kernel input code `inputCode`, or SDL_SCANCODE_UNKNOWN
// for a key that the kit does not read.
SDL_Scancode scancodeOfInputCode(int inputCode);

// The offset between an X key code and the kernel's input code on such a server.
constexpr int X_KEYCODE_OFFSET = 8;
