// The floor for the game's window: a bare SDL2 program with the same 640 x 512 window on SDL's
// unaccelerated framebuffer, which fills SDL's window surface white in place and shows it 60
// times a second. No back buffer of its own, no copy, none of the kit's code: whatever the game
// costs above this is the game's own, its present path included.

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

constexpr int WIDTH = 640;
constexpr int HEIGHT = 512;
constexpr std::chrono::nanoseconds FRAME{1'000'000'000 / 60};

bool quitRequested() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            return true;
        }
    }
    return false;
}

}  // namespace

int main() {
    // SDL's own handlers turn SIGINT and SIGTERM into SDL_QUIT.
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "reference_window: cannot reach the display: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow("Tarvokin reference", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, WIDTH, HEIGHT, 0);
    if (window == nullptr) {
        std::fprintf(stderr, "reference_window: cannot open the window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    auto next = std::chrono::steady_clock::now();
    do {
        // Asked for every frame: SDL gives a new surface after a size change.
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (surface == nullptr ||
            SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 255, 255)) != 0 ||
            SDL_UpdateWindowSurface(window) != 0) {
            std::fprintf(stderr, "reference_window: the framebuffer is lost: %s\n", SDL_GetError());
            break;
        }
        next += FRAME;
        const auto now = std::chrono::steady_clock::now();
        if (now > next + FRAME) {
            next = now;  // after a pause (SIGSTOP) go on at the pace, without a burst to catch up
        }
        std::this_thread::sleep_until(next);
    } while (!quitRequested());
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
