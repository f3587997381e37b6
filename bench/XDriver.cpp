/*
 * Drives a program's window from a second client connection: open checks for XTest, windowOf polls
 * the root's children for a viewable window whose _NET_WM_PID matches, bringForward and the key
 * calls inject input, and pixels reads a rectangle back. Every injecting call ends with XSync, so
 * the server has acted before the caller sleeps or samples. open must succeed before any other
 * call, since they all use the one display pointer.
 */
#include "bench/XDriver.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <thread>

XDriver::~XDriver() {
    close();
}

void XDriver::close() {
    if (display != nullptr) {
        XCloseDisplay(display);
        // Cleared so that a later close, such as the destructor's, does nothing.
        display = nullptr;
    }
}

bool XDriver::open(const std::string& displayName, std::string& error) {
    display = XOpenDisplay(displayName.c_str());
    if (display == nullptr) {
        error = "cannot connect to " + displayName;
        return false;
    }
    int event = 0, errorBase = 0, major = 0, minor = 0;
    // Without XTest, press and release could inject nothing.
    if (!XTestQueryExtension(display, &event, &errorBase, &major, &minor)) {
        error = "the X server has no XTest extension";
        return false;
    }
    return true;
}

long XDriver::processOf(Window window) {
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    // Asks for one 32-bit item; Xlib hands such items back as longs, which is why the data is read
    // as a long. A missing or differently shaped property leaves -1, which matches no process.
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr) {
        if (format == 32 && count == 1) {
            pid = *reinterpret_cast<long*>(data);
        }
        XFree(data);
    }
    return pid;
}

Window XDriver::windowOf(pid_t pid, Milliseconds timeout) {
    const TimePoint deadline = BenchClock::now() + timeout;
    // A do-while, so the tree is scanned at least once even with a zero timeout, then again every
    // 10 ms until the deadline.
    do {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        Window found = 0;
        if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
            for (unsigned int i = 0; i < count && found == 0; ++i) {
                XWindowAttributes attributes{};
                if (processOf(children[i]) == pid &&
                    XGetWindowAttributes(display, children[i], &attributes) != 0 &&
                    attributes.map_state == IsViewable) {
                    found = children[i];
                }
            }
            XFree(children);
        }
        if (found != 0) {
            return found;
        }
        std::this_thread::sleep_for(10ms);
    } while (BenchClock::now() < deadline);
    return 0;
}

void XDriver::bringForward(Window window) {
    XRaiseWindow(display, window);
    // XSync waits until the server has handled the raise and the focus change, so keys sent next
    // go to this window.
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
}

void XDriver::press(KeySym key) {
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), True, CurrentTime);
    XSync(display, False);
}

void XDriver::release(KeySym key) {
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), False, CurrentTime);
    XSync(display, False);
}

void XDriver::tap(KeySym key) {
    press(key);
    // Down across several frames, so that a frame's key snapshot sees it.
    std::this_thread::sleep_for(100ms);
    release(key);
}

std::vector<std::uint32_t> XDriver::pixels(Window window, int x, int y, int width, int height) {
    std::vector<std::uint32_t> result;
    XImage* image = XGetImage(display, window, x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return result;
    }
    result.reserve(static_cast<std::size_t>(width) * height);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            // The mask keeps only the red, green and blue bytes, whatever XGetPixel puts above
            // them.
            result.push_back(static_cast<std::uint32_t>(XGetPixel(image, column, row)) & 0xFFFFFF);
        }
    }
    XDestroyImage(image);
    return result;
}
