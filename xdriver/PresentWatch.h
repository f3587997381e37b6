#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "xdriver/Wait.h"

// A present puts the whole back buffer into the window: one drawing of the window's size.
constexpr int PRESENT_WIDTH = 640;
constexpr int PRESENT_HEIGHT = 512;

// One drawing as the X server reports it through DAMAGE, timed when it was read.
struct Drawing {
    Window drawable;  // a top-level window, or the root for drawings anywhere on the screen
    std::chrono::steady_clock::time_point time;
    int width;  // of the damaged area
    int height;
};

// Watches the screen through the X DAMAGE extension, on a connection and a thread of its own.
// Every top-level window is watched from the moment it is created, and the root window too,
// which sees drawings into its children without any race against a window that has only just
// appeared.
class PresentWatch {
  public:
    using Clock = std::chrono::steady_clock;

    PresentWatch() = default;
    ~PresentWatch();
    PresentWatch(const PresentWatch&) = delete;
    PresentWatch& operator=(const PresentWatch&) = delete;

    bool start(const std::string& displayName, std::string& error);
    void stop();

    // The presents anywhere on the screen that the server has carried out so far: every one it
    // handled before this call's round trip is counted, as events come before the reply.
    long count();
    // Waits until the server has carried out no present for `quiet`; false if presents go on for
    // `timeout`.
    bool waitForStill(Milliseconds quiet, Milliseconds timeout);
    // The times of the drawings into `window` of at least width x height in [from, to).
    std::vector<Clock::time_point> presents(Window window, int width, int height,
                                            Clock::time_point from, Clock::time_point to) const;
    // The first drawing of at least width x height anywhere on the screen at or after `from`,
    // waiting at most `timeout` for it.
    std::optional<Clock::time_point> firstDrawing(Clock::time_point from, int width, int height,
                                                  Milliseconds timeout) const;

  private:
    void run();
    void readEvents();
    void watch(Window window);
    void handle(XEvent& event);

    Display* display = nullptr;
    Window root = 0;
    int damageEventBase = 0;
    std::thread worker;
    std::atomic<bool> stopping{false};
    std::mutex reading;  // one reader of the connection's events at a time
    mutable std::mutex lock;
    mutable std::condition_variable arrived;
    std::vector<Drawing> drawings;
    long screenPresents = 0;
};

// The name the window tests know it by.
using PresentCounter = PresentWatch;
