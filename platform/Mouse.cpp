/*
 * Turns SDL's pressed-button mask into the game's mouse bits, testing each of the three buttons on
 * its own.
 */
#include "platform/Mouse.h"

#include <SDL2/SDL_mouse.h>

#include "platform/Platform.h"

int mouseButtonBits(std::uint32_t sdlButtons) {
    int bits = 0;
    if ((sdlButtons & SDL_BUTTON_LMASK) != 0) {
        bits |= MOUSE_LEFT;
    }
    if ((sdlButtons & SDL_BUTTON_RMASK) != 0) {
        bits |= MOUSE_RIGHT;
    }
    if ((sdlButtons & SDL_BUTTON_MMASK) != 0) {
        bits |= MOUSE_MIDDLE;
    }
    return bits;
}
