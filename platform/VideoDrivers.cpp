/*
 * Reads SDL's list of video drivers and the SDL_VIDEODRIVER hint, and builds comma lists from
 * them. preferWindowingDrivers sets the hint only when none is set, so a driver the user names
 * keeps precedence.
 */
#include "platform/VideoDrivers.h"

#include <SDL2/SDL_hints.h>
#include <SDL2/SDL_video.h>
#include <strings.h>

#include <algorithm>

namespace {

bool drawsNowhere(const std::string& name) {
    return name == "offscreen" || name == "dummy" || name == "evdev";
}

std::vector<std::string> availableDrivers() {
    std::vector<std::string> available;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        available.emplace_back(SDL_GetVideoDriver(i));
    }
    return available;
}

// `names` that `keep` keeps, comma-separated as SDL_VIDEODRIVER takes them.
template <typename Keep>
std::string commaList(const std::vector<std::string>& names, Keep keep) {
    std::string list;
    for (const std::string& name : names) {
        if (keep(name)) {
            // A comma goes before every name except the first, so {"x11", "wayland"} gives
            // "x11,wayland".
            list += (list.empty() ? "" : ",") + name;
        }
    }
    return list;
}

std::string chosenDrivers() {
    const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return chosen != nullptr ? chosen : "";
}

}  // namespace

std::string windowingDrivers(const std::vector<std::string>& available) {
    return commaList(available, [](const std::string& name) { return !drawsNowhere(name); });
}

void preferWindowingDrivers() {
    if (!chosenDrivers().empty()) {
        return;
    }
    const std::string list = windowingDrivers(availableDrivers());
    if (!list.empty()) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, list.c_str());
    }
}

bool listsDriver(const std::string& list, const std::string& driver) {
    // Using start <= size also checks the last field, including an empty one after a trailing
    // comma. Each field ends at the next comma or at the end of the list.
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t end = std::min(list.find(',', start), list.size());
        // Equal lengths plus a case-blind compare mean the whole field must match: "X11" matches
        // in "wayland,X11", but "x1" does not.
        if (end - start == driver.size() &&
            strncasecmp(list.c_str() + start, driver.c_str(), driver.size()) == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

std::string driversToTry() {
    const std::string chosen = chosenDrivers();
    if (!chosen.empty()) {
        return chosen;
    }
    // Without a choice SDL tries every driver it has.
    return commaList(availableDrivers(), [](const std::string&) { return true; });
}
