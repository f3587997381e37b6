/*
 * Asks X for the window's depth and describes it only when it is not 15, 16 or 24.
 */
#include "platform/ScreenDepth.h"

#include <X11/Xlib.h>

#include "platform/XConnection.h"

namespace {

bool hasFramebuffer(int depth) {
    return depth == 15 || depth == 16 || depth == 24;
}

}  // namespace

std::string unusableScreenDepth(SDL_Window* window) {
    const XWindowOf x = xWindowOf(window);
    XWindowAttributes attributes{};
    // No X display behind the window, or a failed attribute query, counts as usable and gives
    // empty.
    if (x.display == nullptr || XGetWindowAttributes(x.display, x.window, &attributes) == 0 ||
        hasFramebuffer(attributes.depth)) {
        return "";
    }
    return std::string("the screen of display ") + XDisplayString(x.display) + " is " +
           std::to_string(attributes.depth) +
           " bits deep; the window needs one 15, 16 or 24 bits deep";
}
