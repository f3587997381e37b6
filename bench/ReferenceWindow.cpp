// The cheapest program with the game's window: the same 640 x 512 window and present path, a
// white back buffer presented 60 times a second by the game's own frame limiter, and nothing
// else. Whatever the game costs above this is the game's own.

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "app/FrameLimiter.h"
#include "platform/BackBuffer.h"
#include "platform/ErrorLine.h"
#include "platform/MessagePump.h"
#include "platform/Platform.h"
#include "platform/QuitSignals.h"
#include "platform/VideoDrivers.h"
#include "platform/Window.h"

namespace {

constexpr int WIDTH = 640;
constexpr int HEIGHT = 512;

WindowState windowState = NEW_WINDOW_STATE;

}  // namespace

// The frame limiter's wait, pumping the window's events as the game's kit does.
int WaitMilliseconds(int milliseconds) {
    return waitPumping(windowState, milliseconds);
}

int main() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    preferWindowingDrivers();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        writeErrorLine("cannot reach the display", SDL_GetError());
        return 1;
    }
    std::string error;
    SDL_Window* window = openWindow("Tarvokin reference", WIDTH, HEIGHT, error);
    if (window == nullptr) {
        writeErrorLine("cannot open the window", error.c_str());
        SDL_Quit();
        return 1;
    }
    catchQuitSignals();
    const auto pixels = std::make_unique<std::uint32_t[]>(static_cast<std::size_t>(WIDTH) * HEIGHT);
    BackBuffer buffer{pixels.get(), WIDTH, HEIGHT};
    fpsInit(60);
    // The same frame as the game's without a scene: white, present, wait, pump.
    do {
        fillRectangle(buffer, 0, 0, WIDTH, HEIGHT, packColor(255, 255, 255), 1);
        presentToWindow(window, buffer);
        fpsWait();
    } while (pumpMessages(windowState) == 0);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
