#pragma once

#include <SDL2/SDL_video.h>

#include <string>

#include "platform/BackBuffer.h"

class BackScreen;

// Opens the window: client area width x height, centred, not resizable, with a caption in
// UTF-8, drawn through SDL's unaccelerated window framebuffer (no renderer: on a machine without
// a GPU that costs a few per cent of a core where an OpenGL renderer costs many times more).
// Null on failure, with `error` saying why. SDL's video must have been started.
SDL_Window* openWindow(const std::string& caption, int width, int height, std::string& error);

// "SDL_PIXELFORMAT_RGB888, 640 x 512, pitch 2560": what the window's framebuffer is.
std::string describeFramebuffer(SDL_Window* window);

// Shows the back screen in the window: brings the window's framebuffer up to it (nothing to copy
// when the back screen is the framebuffer) and updates the window. `sizeChanged` says that SDL
// replaces the framebuffer now, so the back screen first takes its content out of the old one.
// A window or framebuffer that has gone away ends the process (fatalError).
void presentToWindow(SDL_Window* window, BackScreen& screen, bool sizeChanged);

// The back screen's format as SDL names it.
constexpr Uint32 BACK_BUFFER_FORMAT = SDL_PIXELFORMAT_RGB888;
