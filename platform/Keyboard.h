#pragma once

#include <SDL2/SDL_scancode.h>

// The DirectInput keyboard scan code of an SDL scancode, or 0 for a key that has none.
int directInputCode(SDL_Scancode scancode);

// Fills all 256 entries of `states`, indexed by DirectInput scan code: 1 while a key with that
// code is down in SDL's keyboard state `sdlStates` (`count` entries), else 0.
void translateKeyStates(const unsigned char* sdlStates, int count, unsigned char* states);
