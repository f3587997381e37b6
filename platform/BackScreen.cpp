/*
 * Holds the drawn screen either directly in a window framebuffer that matches its format, size and
 * pitch and needs no locking, or in a zeroed block of its own. attach and detach move the current
 * picture between the two, and showOn copies it out to a framebuffer that is not drawn into.
 */
#include "platform/BackScreen.h"

#include <algorithm>
#include <cstring>

#include "platform/Window.h"

BackScreen::BackScreen(int width, int height, SDL_Surface* framebuffer)
    : width(width), height(height), drawn{nullptr, width, height} {
    // The kit's own block is never made when the framebuffer fits: untouched memory costs none.
    if (fits(framebuffer)) {
        target = framebuffer;
        drawn.pixels = static_cast<std::uint32_t*>(framebuffer->pixels);
        std::memset(drawn.pixels, 0, bytes());
    } else {
        drawn.pixels = ownPixels();
    }
}

std::size_t BackScreen::bytes() const {
    return static_cast<std::size_t>(width) * height * sizeof(std::uint32_t);
}

std::uint32_t* BackScreen::ownPixels() {
    if (own == nullptr) {
        // The trailing () zero-fills the block; it is made only once until attach frees it.
        own.reset(new std::uint32_t[static_cast<std::size_t>(width) * height]());
    }
    return own.get();
}

bool BackScreen::fits(const SDL_Surface* framebuffer) const {
    // The pitch test keeps the framebuffer's row stride equal to the buffer's width, as BackBuffer
    // assumes, and a surface that must be locked is refused because its pixel pointer is kept
    // without locking.
    return framebuffer->format->format == BACK_BUFFER_FORMAT && framebuffer->w == width &&
           framebuffer->h == height && framebuffer->pitch == width * 4 &&
           !SDL_MUSTLOCK(framebuffer);
}

void BackScreen::attach(SDL_Surface* framebuffer) {
    if (framebuffer == target || !fits(framebuffer)) {
        return;
    }
    auto* pixels = static_cast<std::uint32_t*>(framebuffer->pixels);
    std::memcpy(pixels, drawn.pixels, bytes());
    target = framebuffer;
    drawn.pixels = pixels;
    // The kit's own block is not needed while drawing goes to the framebuffer.
    own.reset();
}

void BackScreen::detach() {
    if (target == nullptr) {
        return;
    }
    // Made before the copy because attach may have freed the block.
    std::uint32_t* pixels = ownPixels();
    std::memcpy(pixels, drawn.pixels, bytes());
    target = nullptr;
    drawn.pixels = pixels;
}

bool BackScreen::showOn(SDL_Surface* framebuffer) {
    if (drawsInto(framebuffer)) {
        return true;
    }
    // A window manager may give the window another size than it asked for.
    const int shownWidth = std::min(framebuffer->w, width);
    const int shownHeight = std::min(framebuffer->h, height);
    if (SDL_MUSTLOCK(framebuffer) && SDL_LockSurface(framebuffer) != 0) {
        return false;
    }
    // The source pitch stays width * 4, so a smaller window gets the top-left part: an 800 x 600
    // framebuffer receives the first 800 pixels of each of the first 600 rows.
    const int converted =
        SDL_ConvertPixels(shownWidth, shownHeight, BACK_BUFFER_FORMAT, drawn.pixels, width * 4,
                          framebuffer->format->format, framebuffer->pixels, framebuffer->pitch);
    if (SDL_MUSTLOCK(framebuffer)) {
        SDL_UnlockSurface(framebuffer);
    }
    return converted == 0;
}
