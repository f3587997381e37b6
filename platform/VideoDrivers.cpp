#include "platform/VideoDrivers.h"

#include <SDL2/SDL_hints.h>
#include <SDL2/SDL_video.h>

namespace {

bool drawsNowhere(const std::string& name) {
    return name == "offscreen" || name == "dummy" || name == "evdev";
}

}  // namespace

std::string windowingDrivers(const std::vector<std::string>& available) {
    std::string list;
    for (const std::string& name : available) {
        if (!drawsNowhere(name)) {
            list += (list.empty() ? "" : ",") + name;
        }
    }
    return list;
}

void preferWindowingDrivers() {
    const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (chosen != nullptr && chosen[0] != '\0') {
        return;
    }
    std::vector<std::string> available;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        available.emplace_back(SDL_GetVideoDriver(i));
    }
    const std::string list = windowingDrivers(available);
    if (!list.empty()) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, list.c_str());
    }
}
