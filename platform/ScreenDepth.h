#pragma once

#include <SDL2/SDL_video.h>

#include <string>

// SDL's X11 driver gives a window a framebuffer only on a screen 15, 16 or 24 bits deep; on any
// other (8 or 30 bits, say) it says no more than "Unknown window pixel format".

// Where `window` is on an X screen of a depth that has no framebuffer, that depth and the depths
// that work: "the screen of display :1 is 8 bits deep; the window needs one 15, 16 or 24 bits
// deep". Empty for any other window.
std::string unusableScreenDepth(SDL_Window* window);
