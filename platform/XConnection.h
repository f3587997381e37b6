#pragma once

#include <SDL2/SDL_video.h>
#include <X11/Xlib.h>

// Under X, a lost connection to the display (the server gone) ends the process as the kit's other
// fatal failures do, with one line and exit code -1, instead of Xlib's own report and exit code.
// Does nothing under any other video driver. SDL's video must have been started.
void watchXConnection();

// An SDL window as X knows it: SDL's connection to the display and the X window.
struct XWindowOf {
    Display* display;  // null under any other video driver
    Window window;
};
XWindowOf xWindowOf(SDL_Window* window);
