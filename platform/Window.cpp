/*
 * Creates the window and gets SDL's software framebuffer for it, and describes that framebuffer.
 * Each frame, the framebuffer is handed to BackScreen to be filled and shown; losing it after
 * start ends the process.
 */
#include "platform/Window.h"

#include <SDL2/SDL_error.h>
#include <SDL2/SDL_hints.h>

#include "platform/BackScreen.h"
#include "platform/Fatal.h"
#include "platform/ScreenDepth.h"

SDL_Window* openWindow(const std::string& caption, int width, int height, std::string& error) {
    // Set before creation, so the window framebuffer SDL sets up does not use hardware
    // acceleration.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width, height, 0);
    if (window == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    if (SDL_GetWindowSurface(window) == nullptr) {
        // When no surface can be had at open, the screen-depth reason is reported if
        // unusableScreenDepth finds one; otherwise SDL's own error is reported.
        const std::string depth = unusableScreenDepth(window);
        error = !depth.empty() ? depth : std::string("no framebuffer: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    return window;
}

std::string describeFramebuffer(SDL_Window* window) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) {
        return std::string("none: ") + SDL_GetError();
    }
    return std::string(SDL_GetPixelFormatName(surface->format->format)) + ", " +
           std::to_string(surface->w) + " x " + std::to_string(surface->h) + ", pitch " +
           std::to_string(surface->pitch);
}

void presentToWindow(SDL_Window* window, BackScreen& screen, bool sizeChanged) {
    if (sizeChanged) {
        // The old framebuffer is still there until SDL_GetWindowSurface frees it.
        screen.detach();
    }
    // The surface is fetched again every frame, because a size change replaces it.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) {
        fatalError("the window's framebuffer is lost", SDL_GetError());
    }
    screen.attach(surface);
    if (!screen.showOn(surface)) {
        fatalError("cannot copy to the window's framebuffer", SDL_GetError());
    }
    if (SDL_UpdateWindowSurface(window) != 0) {
        fatalError("the window's framebuffer is lost", SDL_GetError());
    }
}
