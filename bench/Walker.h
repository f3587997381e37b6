#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <random>
#include <vector>

#include "xdriver/XClient.h"

// Walks through the floor as a player would: holds one arrow key and turns when the way is
// blocked. From outside the grid is not known, but a blocked step shows as a screen that stops
// changing (the view no longer scrolls, and the enemies move only after a step), so every look
// compares a few lines of the window with the previous look and turns when they are the same.
class Walker {
  public:
    Walker(XClient& driver, Window window);

    void begin();
    // Every 150 ms or so: shorter than one step (17 frames), so a walk always shows.
    void look();
    void end();

    int turns() const { return turnCount; }

  private:
    std::vector<std::uint32_t> sample();
    void turn();

    XClient& driver;
    Window window;
    KeySym held = 0;
    std::vector<std::uint32_t> last;
    std::minstd_rand choice{1};
    int turnCount = 0;
};
