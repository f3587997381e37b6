#pragma once

// How far the view has scrolled during a step, measured between two screenshots.

#include <optional>

#include "xdriver/Screenshot.h"

// A step of the player by (dx, dy) shows first the view as it was and then moves it against the
// step until it is one cell on. The scroll of `shot` is the s from 0 to 64 for which `shot`
// shows `rest`, the view at rest before the step, moved by s pixels: shot(x, y) equals
// rest(x + dx s, y + dy s) everywhere but the player's square and the counter, which stay in
// place; 64 also where it shows that but for the cells where an enemy stands in either picture
// (enemies move once the step has ended). None when no s fits, or more than one (a view with too
// little in it to tell).
std::optional<int> viewScroll(const Screenshot& rest, const Screenshot& shot, int dx, int dy);

// Whether a step by (dx, dy) from the view at rest `rest` can be read by viewScroll at every
// scroll: the view has a cell edge across the step away from the lines of what stays in place.
// A view plain along the step (beside a long wall, say) looks the same at many scrolls.
bool scrollReadable(const Screenshot& rest, int dx, int dy);
