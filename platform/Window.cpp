#include "platform/Window.h"

#include <SDL2/SDL_error.h>
#include <SDL2/SDL_hints.h>

#include <algorithm>

#include "platform/Fatal.h"

SDL_Window* openWindow(const std::string& caption, int width, int height, std::string& error) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width, height, 0);
    if (window == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    if (SDL_GetWindowSurface(window) == nullptr) {
        error = std::string("no framebuffer: ") + SDL_GetError();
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

void presentToWindow(SDL_Window* window, const BackBuffer& buffer) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) {
        fatalError("the window's framebuffer is lost", SDL_GetError());
    }
    // The window is not resizable, but a window manager may still give it another size.
    const int width = std::min(surface->w, buffer.width);
    const int height = std::min(surface->h, buffer.height);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
        fatalError("the window's framebuffer is lost", SDL_GetError());
    }
    // Where the formats agree this is a copy row by row.
    const int converted =
        SDL_ConvertPixels(width, height, BACK_BUFFER_FORMAT, buffer.pixels, buffer.width * 4,
                          surface->format->format, surface->pixels, surface->pitch);
    if (SDL_MUSTLOCK(surface)) {
        SDL_UnlockSurface(surface);
    }
    if (converted != 0) {
        fatalError("cannot copy to the window's framebuffer", SDL_GetError());
    }
    if (SDL_UpdateWindowSurface(window) != 0) {
        fatalError("the window's framebuffer is lost", SDL_GetError());
    }
}
