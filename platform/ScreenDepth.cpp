#include "platform/ScreenDepth.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

bool hasFramebuffer(int depth) {
    return depth == 15 || depth == 16 || depth == 24;
}

}  // namespace

std::string unusableScreenDepth(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return "";
    }
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) == 0 ||
        hasFramebuffer(attributes.depth)) {
        return "";
    }
    return std::string("the screen of display ") + XDisplayString(info.info.x11.display) + " is " +
           std::to_string(attributes.depth) +
           " bits deep; the window needs one 15, 16 or 24 bits deep";
}
