#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/Timing.h"

// The driver's own connection to the server: finds the programs' windows and acts as a user
// would (raising, focusing, holding keys through XTest), and reads back a few pixels.
class XDriver {
  public:
    XDriver() = default;
    ~XDriver();
    XDriver(const XDriver&) = delete;
    XDriver& operator=(const XDriver&) = delete;

    bool open(const std::string& displayName, std::string& error);
    void close();

    // The viewable top-level window whose _NET_WM_PID is `pid`, waiting at most `timeout`; 0 if
    // none appears.
    Window windowOf(pid_t pid, Milliseconds timeout);
    // On top of the others and with the keyboard focus, as a click on it would leave it.
    void bringForward(Window window);

    void press(KeySym key);
    void release(KeySym key);
    void tap(KeySym key);

    // The pixels (0x00RRGGBB) of a rectangle of the window, row after row; empty on failure.
    std::vector<std::uint32_t> pixels(Window window, int x, int y, int width, int height);

  private:
    long processOf(Window window);

    Display* display = nullptr;
};
