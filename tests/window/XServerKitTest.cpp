// The kit's own X parts against a real server (a private Xvfb): the paused game's wait on the
// display connection, and the keys it reads as held after a focus change, checked against the
// keys that SDL itself reports for the same key codes.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <optional>

#include "platform/DisplayWait.h"
#include "platform/Keyboard.h"
#include "platform/XKeyCodes.h"
#include "xdriver/Xvfb.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto LONG_WAIT = std::chrono::seconds(60);

// A client message of type `type` from `from` to `window`, which the server passes on to the
// window's owner; sent once the server has it.
void sendClientMessage(Display* from, Window window, Atom type) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    XSendEvent(from, window, False, NoEventMask, &event);
    XSync(from, False);
}

// A window of the waiting connection's own, and another client that sends it an event.
class DisplayWaitOnAServer : public testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.start(error)) << error;
        waiting = XOpenDisplay(server.display().c_str());
        sender = XOpenDisplay(server.display().c_str());
        ASSERT_NE(waiting, nullptr);
        ASSERT_NE(sender, nullptr);
        window = XCreateSimpleWindow(waiting, DefaultRootWindow(waiting), 0, 0, 10, 10, 0, 0, 0);
        XSync(waiting, False);
    }
    void TearDown() override {
        if (sender != nullptr) {
            XCloseDisplay(sender);
        }
        if (waiting != nullptr) {
            XCloseDisplay(waiting);
        }
    }

    void sendEvent() {
        sendClientMessage(sender, window, XInternAtom(sender, "TARVOKIN_TEST", False));
    }

    Clock::duration timedWait(std::chrono::milliseconds most) {
        const auto start = Clock::now();
        waitForDisplay(waiting, most);
        return Clock::now() - start;
    }

    Xvfb server;
    Display* waiting = nullptr;
    Display* sender = nullptr;
    Window window = 0;
};

TEST_F(DisplayWaitOnAServer, EndsAtOnceOnAnEventStillOnTheConnection) {
    sendEvent();
    EXPECT_LT(timedWait(LONG_WAIT), LONG_WAIT);
}

// A round trip reads the events that came before its reply into Xlib's queue, where the
// connection's descriptor no longer shows them.
TEST_F(DisplayWaitOnAServer, EndsAtOnceOnAnEventThatXlibHasAlreadyRead) {
    sendEvent();
    XSync(waiting, False);
    ASSERT_GT(XEventsQueued(waiting, QueuedAlready), 0);
    EXPECT_LT(timedWait(LONG_WAIT), LONG_WAIT);
}

TEST_F(DisplayWaitOnAServer, LastsItsBoundWhenNothingComes) {
    const auto bound = std::chrono::milliseconds(50);
    EXPECT_GE(timedWait(bound), bound);
}

// SDL's video on the server, with a window that has the focus and every X event passed on, so
// that a client message of the test's own marks where the events of one key end.
class SdlOnAServer : public testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.start(error)) << error;
        setenv("DISPLAY", server.display().c_str(), 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        sdlWindow = SDL_CreateWindow("keys", 0, 0, 100, 100, 0);
        ASSERT_NE(sdlWindow, nullptr) << SDL_GetError();
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_EQ(SDL_GetWindowWMInfo(sdlWindow, &info), SDL_TRUE);
        sdlDisplay = info.info.x11.display;
        xWindow = info.info.x11.window;
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        keyboard = XOpenDisplay(server.display().c_str());
        ASSERT_NE(keyboard, nullptr);
        marker = XInternAtom(keyboard, "TARVOKIN_KEYS_DONE", False);
        XSetInputFocus(keyboard, xWindow, RevertToPointerRoot, CurrentTime);
        XSync(keyboard, False);
    }
    void TearDown() override {
        if (keyboard != nullptr) {
            XCloseDisplay(keyboard);
        }
        if (sdlWindow != nullptr) {
            SDL_DestroyWindow(sdlWindow);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Presses and releases the key, then sends the marker; the scancode of SDL's first key-down
    // event before the marker, if any.
    std::optional<SDL_Scancode> sdlKeyOf(int keycode) {
        XTestFakeKeyEvent(keyboard, static_cast<unsigned>(keycode), True, CurrentTime);
        XTestFakeKeyEvent(keyboard, static_cast<unsigned>(keycode), False, CurrentTime);
        sendClientMessage(keyboard, xWindow, marker);
        return waitForMarker();
    }

    // The events up to the marker; a minute bounds a hang only.
    std::optional<SDL_Scancode> waitForMarker() {
        std::optional<SDL_Scancode> pressed;
        const auto deadline = Clock::now() + LONG_WAIT;
        SDL_Event event;
        while (Clock::now() < deadline) {
            if (SDL_WaitEventTimeout(&event, 100) == 0) {
                continue;
            }
            if (event.type == SDL_KEYDOWN && !pressed) {
                pressed = event.key.keysym.scancode;
            }
            if (event.type == SDL_SYSWMEVENT &&
                event.syswm.msg->msg.x11.event.type == ClientMessage &&
                event.syswm.msg->msg.x11.event.xclient.message_type == marker) {
                markerSeen = true;
                return pressed;
            }
        }
        markerSeen = false;
        return pressed;
    }

    Xvfb server;
    SDL_Window* sdlWindow = nullptr;
    Display* sdlDisplay = nullptr;
    Window xWindow = 0;
    Display* keyboard = nullptr;
    Atom marker = 0;
    bool markerSeen = false;
};

// Every key code of the server's keyboard, pressed for real: where the kit would read a key as
// held, SDL reports that very key when it is pressed.
TEST_F(SdlOnAServer, KeysReadAsHeldAreTheKeysSdlReports) {
    const std::array<unsigned char, 256> held = heldKeyCodes(sdlDisplay);
    int lowest = 0;
    int highest = 0;
    XDisplayKeycodes(keyboard, &lowest, &highest);
    for (int keycode = lowest; keycode <= highest; ++keycode) {
        const std::optional<SDL_Scancode> sdl = sdlKeyOf(keycode);
        ASSERT_TRUE(markerSeen) << "no marker after key code " << keycode;
        if (held[keycode] != 0) {
            ASSERT_TRUE(sdl.has_value()) << "SDL reports no key for key code " << keycode;
            EXPECT_EQ(held[keycode], directInputCode(*sdl))
                << "key code " << keycode << ", which SDL reports as " << SDL_GetScancodeName(*sdl);
        }
    }
    // The game's own keys are among those held.
    for (KeySym key : {XK_z, XK_x, XK_c, XK_Up, XK_Down, XK_Left, XK_Right}) {
        EXPECT_NE(held[XKeysymToKeycode(keyboard, key)], 0) << XKeysymToString(key);
    }
}

}  // namespace
