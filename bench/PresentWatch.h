#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/Timing.h"

// One drawing as the X server reports it through DAMAGE, timed when the driver read the report.
struct Drawing {
    Window drawable;  // a top-level window, or the root for drawings anywhere on the screen
    TimePoint time;
    int width;  // of the damaged area
    int height;
};

// Watches the screen through the X DAMAGE extension, on a connection and a thread of its own.
// Both programs present by putting their whole back buffer into their window, which the server
// reports as one damaged rectangle of the window's size. Every top-level window is watched from
// the moment it is created, and the root window too, which sees drawings into its children
// without any race against a window that has only just appeared.
class PresentWatch {
  public:
    PresentWatch() = default;
    ~PresentWatch();
    PresentWatch(const PresentWatch&) = delete;
    PresentWatch& operator=(const PresentWatch&) = delete;

    bool start(const std::string& displayName, std::string& error);
    void stop();

    // The times of the drawings into `window` of at least width x height in [from, to).
    std::vector<TimePoint> presents(Window window, int width, int height, TimePoint from,
                                    TimePoint to) const;
    // The first drawing of at least width x height anywhere on the screen at or after `from`,
    // waiting at most `timeout` for it.
    std::optional<TimePoint> firstDrawing(TimePoint from, int width, int height,
                                          Milliseconds timeout) const;

  private:
    void run();
    void watch(Window window);
    void handle(XEvent& event);

    Display* display = nullptr;
    Window root = 0;
    int damageEventBase = 0;
    std::thread worker;
    std::atomic<bool> stopping{false};
    mutable std::mutex lock;
    mutable std::condition_variable arrived;
    std::vector<Drawing> drawings;
};
