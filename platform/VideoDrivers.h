#pragma once

#include <string>
#include <vector>

// SDL also has video drivers that draw nowhere a user could see (off screen, or nowhere at all),
// and falls back on them when no display can be reached. The kit needs a real window, so unless
// the user names a driver (SDL_VIDEODRIVER), SDL may try only the others.

// The names in `available`, in order, without those that draw nowhere; comma-separated, as
// SDL_VIDEODRIVER takes them.
std::string windowingDrivers(const std::vector<std::string>& available);

// Before SDL's video starts: unless the user has chosen a driver, SDL tries only the drivers
// that open real windows.
void preferWindowingDrivers();
