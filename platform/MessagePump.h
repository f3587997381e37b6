#pragma once

#include <SDL2/SDL_events.h>

// What the window's events have told so far. The window counts as active from the start: under
// X without a window manager the first focus event may come late or never.
struct WindowState {
    bool closed;
    bool focusLost;
    bool minimised;
    // The window's size has changed since the kit last presented: SDL gives a new framebuffer on
    // the next SDL_GetWindowSurface and frees the old one then.
    bool sizeChanged;
};

constexpr WindowState NEW_WINDOW_STATE{false, false, false, false};

// Takes in one event: a close or quit request, focus lost or gained, minimised or restored, a
// change of size.
void applyEvent(WindowState& state, const SDL_Event& event);

// Active: has the keyboard focus and is not minimised.
bool isActive(const WindowState& state);

// Handles every waiting event; while the window is inactive keeps handling them with 1 ms sleeps
// until it is active again or closed. -1 once closed or a quit request (SIGINT, SIGTERM) came.
int pumpMessages(WindowState& state);

// Waits `milliseconds` while handling events; returns early once the window has been closed.
// -1 when it has been, else 0.
int waitPumping(WindowState& state, int milliseconds);
