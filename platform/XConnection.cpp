/*
 * Installs an Xlib I/O error handler only when SDL runs on x11, and reads an SDL window's X
 * display and window from SDL's window-manager info.
 */
#include "platform/XConnection.h"

#include <SDL2/SDL_syswm.h>
#include <SDL2/SDL_video.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>

#include "platform/Fatal.h"

namespace {

int onConnectionLost(Display* /*display*/) {
    const char* name = std::getenv("DISPLAY");
    fatalError("the connection to the X display is lost", name != nullptr ? name : "");
}

}  // namespace

void watchXConnection() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) {
        XSetIOErrorHandler(onConnectionLost);
    }
}

XWindowOf xWindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo requires the caller's SDL version to be filled in first.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return {nullptr, 0};
    }
    return {info.info.x11.display, info.info.x11.window};
}
