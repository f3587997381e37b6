/*
 * Records every drawing the X server reports through DAMAGE, on its own connection read by a
 * background thread, and counts full-size drawings on the root as presents. start watches the root
 * and the existing top-level windows before the thread starts, and handle adds each new top-level
 * window. The mutex `reading` keeps the worker and count from reading the connection at once. The
 * mutex `lock` guards the drawings and the count, and goes with `arrived`, which wakes
 * firstDrawing.
 */
#include "xdriver/PresentWatch.h"

#include <X11/extensions/Xdamage.h>
#include <poll.h>

namespace {

// At least as large on both sides: 640 x 512 covers the present size, 640 x 511 does not.
bool covers(const Drawing& drawing, int width, int height) {
    return drawing.width >= width && drawing.height >= height;
}

}  // namespace

PresentWatch::~PresentWatch() {
    stop();
}

bool PresentWatch::start(const std::string& displayName, std::string& error) {
    display = XOpenDisplay(displayName.c_str());
    if (display == nullptr) {
        error = "cannot connect to " + displayName;
        return false;
    }
    int errorBase = 0;
    if (!XDamageQueryExtension(display, &damageEventBase, &errorBase)) {
        error = "the X server has no DAMAGE extension";
        XCloseDisplay(display);
        display = nullptr;
        return false;
    }
    root = DefaultRootWindow(display);
    // Selecting before the tree query means a window created in between is caught by the query or
    // by CreateNotify.
    XSelectInput(display, root, SubstructureNotifyMask);
    watch(root);
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, root, &rootReturn, &parent, &children, &count) != 0) {
        for (unsigned int i = 0; i < count; ++i) {
            watch(children[i]);
        }
        XFree(children);
    }
    // The round trip makes the damage objects exist on the server before start returns.
    XSync(display, False);
    // Cleared so that start after stop runs the worker again.
    stopping = false;
    worker = std::thread([this] { run(); });
    return true;
}

void PresentWatch::stop() {
    // The worker sees the flag within one 20 ms poll.
    stopping = true;
    if (worker.joinable()) {
        worker.join();
    }
    if (display != nullptr) {
        XCloseDisplay(display);
        display = nullptr;
    }
}

// Raw rectangles: one report per drawing, with nothing to acknowledge.
void PresentWatch::watch(Window window) {
    // Raw rectangles report each drawing without a DamageSubtract.
    XDamageCreate(display, window, XDamageReportRawRectangles);
    XFlush(display);
}

void PresentWatch::run() {
    while (!stopping) {
        // The 20 ms poll bounds how long stop waits. readEvents runs even on a timeout, because
        // XPending also flushes requests made by watch.
        pollfd ready{ConnectionNumber(display), POLLIN, 0};
        poll(&ready, 1, 20);
        readEvents();
    }
}

void PresentWatch::readEvents() {
    const std::lock_guard<std::mutex> one(reading);
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        handle(event);
    }
}

void PresentWatch::handle(XEvent& event) {
    if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
        watch(event.xcreatewindow.window);
        return;
    }
    // DAMAGE events are numbered from the base the server gave the extension.
    if (event.type != damageEventBase + XDamageNotify) {
        return;
    }
    const Clock::time_point now = Clock::now();
    const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
    {
        const std::lock_guard<std::mutex> guard(lock);
        drawings.push_back({damage.drawable, now, damage.area.width, damage.area.height});
        if (damage.drawable == root && covers(drawings.back(), PRESENT_WIDTH, PRESENT_HEIGHT)) {
            ++screenPresents;
        }
    }
    // Notified after the lock is released, so a waiter can take it at once.
    arrived.notify_all();
}

long PresentWatch::count() {
    if (display == nullptr) {
        return 0;
    }
    {
        const std::lock_guard<std::mutex> one(reading);
        // Events the server sent before the reply are queued by the time XSync returns.
        XSync(display, False);
    }
    // Called outside `reading` because readEvents takes that mutex itself.
    readEvents();
    const std::lock_guard<std::mutex> guard(lock);
    return screenPresents;
}

bool PresentWatch::waitForStill(Milliseconds quiet, Milliseconds timeout) {
    // Each round sleeps `quiet` and compares counts. With counts 5, 7 and 7, the second comparison
    // finds no change and returns true.
    long seen = count();
    return waitUntil(
        [&] {
            std::this_thread::sleep_for(quiet);
            const long now = count();
            const bool same = now == seen;
            seen = now;
            return same;
        },
        timeout);
}

std::vector<PresentWatch::Clock::time_point> PresentWatch::presents(Window window, int width,
                                                                    int height,
                                                                    Clock::time_point from,
                                                                    Clock::time_point to) const {
    std::vector<Clock::time_point> times;
    const std::lock_guard<std::mutex> guard(lock);
    for (const Drawing& drawing : drawings) {
        if (drawing.drawable == window && drawing.time >= from && drawing.time < to &&
            covers(drawing, width, height)) {
            times.push_back(drawing.time);
        }
    }
    return times;
}

std::optional<PresentWatch::Clock::time_point> PresentWatch::firstDrawing(
    Clock::time_point from, int width, int height, Milliseconds timeout) const {
    std::unique_lock<std::mutex> guard(lock);
    std::optional<Clock::time_point> first;
    // The predicate is checked again on each notify. Drawings are stored in the order they were
    // read, so the first match is the earliest.
    arrived.wait_for(guard, timeout, [&] {
        for (const Drawing& drawing : drawings) {
            if (drawing.drawable == root && drawing.time >= from &&
                covers(drawing, width, height)) {
                first = drawing.time;
                return true;
            }
        }
        return false;
    });
    return first;
}
