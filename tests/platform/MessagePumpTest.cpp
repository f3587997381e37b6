#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

#include "platform/Clock.h"
#include "platform/MessagePump.h"

namespace {

SDL_Event windowEvent(SDL_WindowEventID what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

SDL_Event plainEvent(SDL_EventType type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

struct Step {
    SDL_Event event;
    bool closed;
    bool active;
};

struct PumpCase {
    const char* name;
    std::vector<Step> steps;
};

// Only a change of size tells the kit that SDL replaces the window's framebuffer; moves, exposes
// and focus changes leave it.
TEST(WindowEvents, OnlyAChangeOfSizeMarksTheFramebufferReplaced) {
    WindowState state = NEW_WINDOW_STATE;
    for (SDL_WindowEventID what : {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_EXPOSED,
                                   SDL_WINDOWEVENT_MOVED, SDL_WINDOWEVENT_FOCUS_GAINED}) {
        applyEvent(state, windowEvent(what));
        EXPECT_FALSE(state.sizeChanged) << "after window event " << what;
    }
    applyEvent(state, windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED));
    EXPECT_TRUE(state.sizeChanged);
}

class WindowEvents : public testing::TestWithParam<PumpCase> {};

TEST_P(WindowEvents, TrackClosingAndActivity) {
    WindowState state = NEW_WINDOW_STATE;
    int i = 0;
    for (const Step& step : GetParam().steps) {
        applyEvent(state, step.event);
        EXPECT_EQ(state.closed, step.closed) << "after event " << i;
        EXPECT_EQ(isActive(state), step.active) << "after event " << i;
        ++i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, WindowEvents,
    testing::Values(PumpCase{"ActiveWithoutAnyFocusEvent",
                             {{windowEvent(SDL_WINDOWEVENT_SHOWN), false, true},
                              {windowEvent(SDL_WINDOWEVENT_EXPOSED), false, true},
                              {plainEvent(SDL_KEYDOWN), false, true}}},
                    PumpCase{"FocusLostThenGained",
                             {{windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), false, false},
                              {windowEvent(SDL_WINDOWEVENT_EXPOSED), false, false},
                              {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), false, true}}},
                    PumpCase{"MinimisedThenRestored",
                             {{windowEvent(SDL_WINDOWEVENT_MINIMIZED), false, false},
                              {windowEvent(SDL_WINDOWEVENT_RESTORED), false, true}}},
                    PumpCase{"RestoredButStillWithoutFocus",
                             {{windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), false, false},
                              {windowEvent(SDL_WINDOWEVENT_MINIMIZED), false, false},
                              {windowEvent(SDL_WINDOWEVENT_RESTORED), false, false},
                              {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), false, true}}},
                    PumpCase{"HiddenThenShown",
                             {{windowEvent(SDL_WINDOWEVENT_HIDDEN), false, false},
                              {windowEvent(SDL_WINDOWEVENT_SHOWN), false, true}}},
                    PumpCase{"WindowClosed",
                             {{windowEvent(SDL_WINDOWEVENT_CLOSE), true, true},
                              {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), true, true}}},
                    PumpCase{"QuitRequest", {{plainEvent(SDL_QUIT), true, true}}},
                    PumpCase{"ClosedWhileInactive",
                             {{windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), false, false},
                              {plainEvent(SDL_QUIT), true, false}}}),
    [](const testing::TestParamInfo<PumpCase>& info) { return info.param.name; });

}  // namespace

namespace {

// The waits need SDL's event queue, not a display.
class Waiting : public testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
};

// A wait of n never ends before the kit's clock has moved on by n.
TEST_F(Waiting, EndsNoSoonerThanTheClockHasMovedOnByTheWait) {
    for (int milliseconds : {0, 1, 2, 5, 16, 23}) {
        WindowState state = NEW_WINDOW_STATE;
        const std::uint64_t before = kitMilliseconds();
        EXPECT_EQ(waitPumping(state, milliseconds), 0);
        EXPECT_GE(kitMilliseconds(), before + static_cast<std::uint64_t>(milliseconds))
            << "a wait of " << milliseconds << " ms";
    }
}

TEST_F(Waiting, EndsEarlyWhenTheWindowIsClosedMeanwhile) {
    SDL_Event quit = plainEvent(SDL_QUIT);
    ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
    WindowState state = NEW_WINDOW_STATE;
    const std::uint64_t before = kitMilliseconds();
    EXPECT_EQ(waitPumping(state, 60000), -1);
    EXPECT_TRUE(state.closed);
    EXPECT_LT(kitMilliseconds(), before + 60000) << "waited out the whole minute";
}

}  // namespace
