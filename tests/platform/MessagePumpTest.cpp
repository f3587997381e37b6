/*
 * Checks how SDL events drive the window state and the pauses. applyEvent folds one event into a
 * WindowState, marking closed, sizeChanged, refocused and exposed, and isActive reads from that
 * state whether the game should run. waitPumping waits a given number of milliseconds while taking
 * in events and returns -1 once the window is closed. pumpMessages, given PauseHooks for
 * repainting and waiting, handles the queued events and, while inactive, keeps waiting and
 * repainting exposures until the focus returns or the window closes; only SDL's event subsystem is
 * started, so no display is needed.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

#include "platform/Clock.h"
#include "platform/MessagePump.h"

namespace {

// A window event with everything but its type and sub-event zeroed, so its window id is 0.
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

// One event of a sequence, with the closed flag and isActive result expected right after it.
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
    // Each sub-event is applied to the same state in turn, so sizeChanged staying false shows that
    // none of the four sets it.
    WindowState state = NEW_WINDOW_STATE;
    for (SDL_WindowEventID what : {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_EXPOSED,
                                   SDL_WINDOWEVENT_MOVED, SDL_WINDOWEVENT_FOCUS_GAINED}) {
        applyEvent(state, windowEvent(what));
        EXPECT_FALSE(state.sizeChanged) << "after window event " << what;
    }
    applyEvent(state, windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED));
    EXPECT_TRUE(state.sizeChanged);
}

struct RefocusCase {
    const char* name;
    std::vector<SDL_WindowEventID> events;
    bool refocused;
};

void PrintTo(const RefocusCase& c, std::ostream* out) {
    *out << c.name;
}

class Refocus : public testing::TestWithParam<RefocusCase> {};

// Only a return of the focus asks for the keys that are down: the first focus, at the start, is
// none.
TEST_P(Refocus, IsMarkedOnlyWhenTheFocusComesBack) {
    // Events are applied in order to a fresh state; only the final value of refocused is checked.
    WindowState state = NEW_WINDOW_STATE;
    for (SDL_WindowEventID what : GetParam().events) {
        applyEvent(state, windowEvent(what));
    }
    EXPECT_EQ(state.refocused, GetParam().refocused);
}

// FirstFocus shows that a fresh state counts as never having lost focus; BackThenGainedAgain shows
// that a second gain does not clear the mark; StillAway shows that a loss after a gain is no
// return.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Refocus,
    testing::Values(RefocusCase{"FirstFocus", {SDL_WINDOWEVENT_FOCUS_GAINED}, false},
                    RefocusCase{"LostAndBack",
                                {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                                true},
                    RefocusCase{"BackThenGainedAgain",
                                {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED,
                                 SDL_WINDOWEVENT_FOCUS_GAINED},
                                true},
                    RefocusCase{"StillAway",
                                {SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_LOST},
                                false}),
    [](const testing::TestParamInfo<RefocusCase>& info) { return info.param.name; });

class WindowEvents : public testing::TestWithParam<PumpCase> {};

// The state carries over between steps, so each step's expectations hold for the whole sequence up
// to it.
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

// ActiveWithoutAnyFocusEvent shows a fresh state is active; RestoredButStillWithoutFocus shows a
// restore does not make the window active while its focus is still lost; WindowClosed and
// ClosedWhileInactive show closing leaves activity as it was and later events do not clear closed.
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
    // SDL_InitSubSystem returns 0 on success; the ASSERT stops the test before any wait runs
    // without a queue.
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
};

// A wait of n never ends before the kit's clock has moved on by n.
TEST_F(Waiting, EndsNoSoonerThanTheClockHasMovedOnByTheWait) {
    // A wait of 0 is included, for which the check reduces to the clock not going back.
    for (int milliseconds : {0, 1, 2, 5, 16, 23}) {
        WindowState state = NEW_WINDOW_STATE;
        const std::uint64_t before = kitMilliseconds();
        // 0 means the window stayed open through the wait.
        EXPECT_EQ(waitPumping(state, milliseconds), 0);
        EXPECT_GE(kitMilliseconds(), before + static_cast<std::uint64_t>(milliseconds))
            << "a wait of " << milliseconds << " ms";
    }
}

TEST_F(Waiting, EndsEarlyWhenTheWindowIsClosedMeanwhile) {
    SDL_Event quit = plainEvent(SDL_QUIT);
    // The quit is queued before the wait starts, so the wait finds it and returns -1 with closed
    // set instead of running the full minute.
    ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
    WindowState state = NEW_WINDOW_STATE;
    const std::uint64_t before = kitMilliseconds();
    EXPECT_EQ(waitPumping(state, 60000), -1);
    EXPECT_TRUE(state.closed);
    EXPECT_LT(kitMilliseconds(), before + 60000) << "waited out the whole minute";
}

}  // namespace

namespace {

// The pause's hooks as a script: each wait hands SDL the next step's events, and every call is
// counted. Plain function pointers reach the script through these.
struct PauseScript {
    // afterWait[k] is pushed on the k-th wait, counting from 0; waits and repaints count the calls
    // of the two hooks.
    std::vector<std::vector<SDL_Event>> afterWait;
    int waits = 0;
    int repaints = 0;
};

// Set to the running case's script by each test and cleared in TearDown, since the hooks are plain
// functions with no other way to reach it.
PauseScript* script = nullptr;

void pushAll(const std::vector<SDL_Event>& events) {
    for (SDL_Event event : events) {
        SDL_PushEvent(&event);
    }
}

void countRepaint(WindowState& /*state*/) {
    ++script->repaints;
}

// After the script's last step, a focus gained ends any pause, so that no case can hang.
void nextStep(std::chrono::milliseconds /*most*/) {
    // Post-increment: the first wait takes step 0 and leaves waits at 1.
    const std::size_t step = static_cast<std::size_t>(script->waits++);
    pushAll(step < script->afterWait.size()
                ? script->afterWait[step]
                : std::vector<SDL_Event>{windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
}

struct PauseCase {
    const char* name;
    bool exposedBefore;  // an exposure after the last present, taken in by an earlier wait
    // Events queued before pumpMessages is called.
    std::vector<SDL_Event> waiting;
    std::vector<std::vector<SDL_Event>> afterWait;
    // The expected return of pumpMessages, 0 or -1 once closed, then the expected counts of wait
    // and repaint calls.
    int result;
    int waits;
    int repaints;
};

void PrintTo(const PauseCase& c, std::ostream* out) {
    *out << c.name;
}

class Pause : public testing::TestWithParam<PauseCase> {
  protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override {
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        script = nullptr;
    }
};

TEST_P(Pause, RepaintsOnlyExposuresWhilePausedAndWaitsBetweenLooks) {
    const PauseCase& c = GetParam();
    // afterWait is copied into the script; waits and repaints start at 0.
    PauseScript run{c.afterWait};
    script = &run;
    WindowState state = NEW_WINDOW_STATE;
    state.exposed = c.exposedBefore;
    pushAll(c.waiting);
    // The repaint hook is given first and the wait hook second.
    EXPECT_EQ(pumpMessages(state, PauseHooks{countRepaint, nextStep}), c.result);
    EXPECT_EQ(run.waits, c.waits);
    EXPECT_EQ(run.repaints, c.repaints);
}

const SDL_Event LOST = windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
const SDL_Event GAINED = windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
const SDL_Event EXPOSED = windowEvent(SDL_WINDOWEVENT_EXPOSED);

// For ExposedTwiceWhilePaused: the queued LOST starts a pause; wait 1 pushes EXPOSED (repaint 1),
// wait 2 pushes nothing, wait 3 pushes EXPOSED (repaint 2), and wait 4, past the script, pushes
// the fallback GAINED, ending with 0 after 4 waits. ClosedBeforeThePause returns -1 with no wait,
// as the queued QUIT is read before any pause begins.
INSTANTIATE_TEST_SUITE_P(
    Cases, Pause,
    testing::Values(
        // While the game runs, its next frame repaints.
        PauseCase{"ExposedWhileRunning", false, {EXPOSED}, {}, 0, 0, 0},
        PauseCase{"PausedWithoutExposure", false, {LOST}, {{}, {GAINED}}, 0, 2, 0},
        PauseCase{"ExposedAsThePauseBegins", false, {LOST, EXPOSED}, {{GAINED}}, 0, 1, 1},
        PauseCase{"ExposedBeforeThePause", true, {LOST}, {{GAINED}}, 0, 1, 1},
        PauseCase{"ExposedTwiceWhilePaused", false, {LOST}, {{EXPOSED}, {}, {EXPOSED}}, 0, 4, 2},
        // Several exposures between two looks are one repaint.
        PauseCase{"ExposedThriceAtOnce", false, {LOST}, {{EXPOSED, EXPOSED, EXPOSED}}, 0, 2, 1},
        PauseCase{"MappedAgainWhileInactive",
                  false,
                  {LOST, windowEvent(SDL_WINDOWEVENT_HIDDEN)},
                  {{windowEvent(SDL_WINDOWEVENT_SHOWN), EXPOSED}, {}},
                  0,
                  3,
                  1},
        PauseCase{
            "ClosedWhilePaused", false, {LOST}, {{EXPOSED}, {plainEvent(SDL_QUIT)}}, -1, 2, 1},
        PauseCase{"ClosedBeforeThePause", false, {LOST, plainEvent(SDL_QUIT)}, {}, -1, 0, 0}),
    [](const testing::TestParamInfo<PauseCase>& info) { return info.param.name; });

}  // namespace
