#pragma once

#include <X11/Xlib.h>

#include <chrono>

// The paused game's wait: it sleeps until something may end the pause, rather than looking
// every millisecond.

// Returns once `fd` has something to read, a quit signal has arrived (also one that arrived
// before the call), or `most` has passed.
void waitForInputOrQuit(int fd, std::chrono::milliseconds most);

// As waitForInputOrQuit on the display's connection, and at once where Xlib has already read
// events that no one has taken yet (a present's round trip reads ahead).
void waitForDisplay(Display* display, std::chrono::milliseconds most);
