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

// Whether `list`, comma-separated as SDL_VIDEODRIVER takes it, names `driver`, in any case as
// SDL compares them.
bool listsDriver(const std::string& list, const std::string& driver);

// The drivers that SDL tries when its video starts, in order, as SDL_VIDEODRIVER lists them.
std::string driversToTry();
