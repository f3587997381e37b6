#pragma once

#include <SDL2/SDL_events.h>

#include <chrono>

// What the window's events have told so far. The window counts as active from the start: under
// X without a window manager the first focus event may come late or never.
struct WindowState {
    bool closed;
    bool focusLost;
    bool minimised;
    // The window's size has changed since the kit last presented: SDL gives a new framebuffer on
    // the next SDL_GetWindowSurface and frees the old one then.
    bool sizeChanged;
    // Part of the window has been uncovered since the kit last presented.
    bool exposed;
    // The window has got the focus back since the kit last took the keys that are down.
    bool refocused;
};

constexpr WindowState NEW_WINDOW_STATE{false, false, false, false, false, false};

// What the pause asks of the window. Plain function pointers: the kit's are free functions.
struct PauseHooks {
    // Presents again what was last presented, over an uncovered part.
    void (*repaint)(WindowState& state);
    // Sleeps until an event may be waiting or a quit signal has come, at most `most`.
    void (*wait)(std::chrono::milliseconds most);
};

// The longest sleep of a pause between two looks at the events: a bound only, as the wait ends
// on any event or quit signal.
constexpr std::chrono::milliseconds PAUSE_WAIT_MOST{100};

// Takes in one event: a close or quit request, focus lost or gained, minimised or restored, a
// change of size, an exposure.
void applyEvent(WindowState& state, const SDL_Event& event);

// Active: has the keyboard focus and is not minimised.
bool isActive(const WindowState& state);

// Handles every waiting event; while the window is inactive keeps handling them, waiting with
// `pause.wait` in between, until it is active again or closed. The pause comes after a frame has
// been presented, so an exposure meanwhile is answered with `pause.repaint`; a running frame
// repaints anyway. -1 once closed or a quit request (SIGINT, SIGTERM) came.
int pumpMessages(WindowState& state, const PauseHooks& pause);

// Waits `milliseconds` while handling events; returns early once the window has been closed.
// -1 when it has been, else 0.
int waitPumping(WindowState& state, int milliseconds);
