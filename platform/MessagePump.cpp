#include "platform/MessagePump.h"

#include <algorithm>
#include <thread>

#include "platform/Clock.h"
#include "platform/QuitSignals.h"

namespace {

// Waits sleep in slices of at most this much, looking at the events between them: longer than a
// frame's wait, so that the frame limiter's wait is one sleep and one look, as cheap as a wait can
// be. (SDL's own wait for events is not used: under X it wakes itself with an event sent over a
// second connection, which can reach the server after the window is gone and end the program on
// exit.)
constexpr std::chrono::milliseconds WAIT_SLICE{20};

void applyWindowEvent(WindowState& state, Uint8 what) {
    switch (what) {
        case SDL_WINDOWEVENT_CLOSE:
            state.closed = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            state.focusLost = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // The first focus, at the start, is no return: keys already down then read as SDL
            // reads them.
            state.refocused = state.refocused || state.focusLost;
            state.focusLost = false;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            state.minimised = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            state.minimised = false;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            state.sizeChanged = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            state.exposed = true;
            break;
        default:
            break;
    }
}

void drainEvents(WindowState& state) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        applyEvent(state, event);
    }
    if (quitSignalArrived()) {
        state.closed = true;
    }
}

}  // namespace

void applyEvent(WindowState& state, const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        state.closed = true;
    } else if (event.type == SDL_WINDOWEVENT) {
        applyWindowEvent(state, event.window.event);
    }
}

bool isActive(const WindowState& state) {
    return !state.focusLost && !state.minimised;
}

int pumpMessages(WindowState& state, const PauseHooks& pause) {
    drainEvents(state);
    while (!state.closed && !isActive(state)) {
        if (state.exposed) {
            pause.repaint(state);
            state.exposed = false;
        }
        pause.wait(PAUSE_WAIT_MOST);
        drainEvents(state);
    }
    return state.closed ? -1 : 0;
}

// Ends on the instant the kit's clock reaches the deadline (Clock.h), not up to a millisecond
// after it.
int waitPumping(WindowState& state, int milliseconds) {
    const auto deadline = kitMillisecondStart(
        kitMilliseconds() + static_cast<std::uint64_t>(std::max(milliseconds, 0)));
    // The events that came before the wait were taken by the last pump; those that come during it
    // are taken after each slice.
    for (auto now = std::chrono::steady_clock::now(); !state.closed && now < deadline;
         now = std::chrono::steady_clock::now()) {
        std::this_thread::sleep_until(std::min(deadline, now + WAIT_SLICE));
        drainEvents(state);
    }
    return state.closed ? -1 : 0;
}
