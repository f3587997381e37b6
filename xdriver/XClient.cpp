/*
 * Wraps one Xlib connection that the driver uses to find windows by name or process, read their
 * pixels, fake keys through XTest, and map, raise, focus or close windows. open must succeed
 * before any other call, because every method uses the stored connection. close and the destructor
 * release it. Most calls end with XSync, so the server has processed the request before the method
 * returns; map and unmap also poll until the map state changes. Lookups install a process-wide
 * handler that ignores X errors, because a window can vanish between listing it and querying it.
 * Screenshots turn whatever pixel format the server returns into 0x00RRGGBB words.
 */
#include "xdriver/XClient.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XTest.h>

#include <bit>
#include <cstring>
#include <thread>

XClient::~XClient() {
    close();
}

bool XClient::open(const std::string& display, std::string& error) {
    connection = XOpenDisplay(display.c_str());
    if (connection == nullptr) {
        error = "cannot connect to " + display;
        return false;
    }
    int event, errorBase, major, minor;
    // Every key method depends on XTest, so a server without it is refused and the connection is
    // closed at once.
    if (!XTestQueryExtension(connection, &event, &errorBase, &major, &minor)) {
        error = "the server has no XTest";
        close();
        return false;
    }
    return true;
}

void XClient::close() {
    if (connection != nullptr) {
        XCloseDisplay(connection);
        connection = nullptr;
    }
}

namespace {

// Errors such as a window that has just gone away are expected here; they must not end the test.
int ignoreXError(Display*, XErrorEvent*) {
    // Unlike Xlib's default handler, this one does not end the process, so the failed request
    // simply returns its failure value.
    return 0;
}

// Searches depth-first. It returns parent when its WM_NAME equals name and it is viewable.
// Otherwise it returns the first match among its children, walked in stacking order from the
// bottom. It returns 0 when a window in the walk cannot be queried.
Window findIn(Display* display, Window parent, const std::string& name) {
    char* title = nullptr;
    if (XFetchName(display, parent, &title) != 0 && title != nullptr) {
        const bool match = name == title;
        XFree(title);
        XWindowAttributes attributes;
        if (match && XGetWindowAttributes(display, parent, &attributes) != 0 &&
            attributes.map_state == IsViewable) {
            return parent;
        }
    }
    Window root, up;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) {
        return 0;
    }
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        found = findIn(display, children[i], name);
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

}  // namespace

// The error handler is set before the walk, because the tree can change during it. Each try
// searches the whole tree again from the root.
Window XClient::findWindow(const std::string& name, Milliseconds timeout) {
    XSetErrorHandler(ignoreXError);
    Window found = 0;
    waitUntil(
        [&] {
            found = findIn(connection, DefaultRootWindow(connection), name);
            return found != 0;
        },
        timeout);
    return found;
}

namespace {

// Reads one 32-bit CARDINAL from _NET_WM_PID. It gives -1 when the property is missing, has
// another type or format, or the window has gone.
long processOf(Display* display, Window window) {
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr) {
        if (format == 32 && count == 1) {
            // Xlib returns format-32 property data as an array of C long, whatever the width of
            // long, so the value is read as long.
            pid = *reinterpret_cast<long*>(data);
        }
        XFree(data);
    }
    return pid;
}

}  // namespace

// Only the root's direct children are checked. found is set only on a match, so a try stops at the
// first viewable window with this pid, and so does the waiting.
Window XClient::windowOf(pid_t pid, Milliseconds timeout) {
    XSetErrorHandler(ignoreXError);
    Window found = 0;
    waitUntil(
        [&] {
            Window root = 0, parent = 0;
            Window* children = nullptr;
            unsigned int count = 0;
            if (XQueryTree(connection, DefaultRootWindow(connection), &root, &parent, &children,
                           &count) == 0) {
                return false;
            }
            for (unsigned int i = 0; i < count && found == 0; ++i) {
                XWindowAttributes attributes{};
                if (processOf(connection, children[i]) == pid &&
                    XGetWindowAttributes(connection, children[i], &attributes) != 0 &&
                    attributes.map_state == IsViewable) {
                    found = children[i];
                }
            }
            if (children != nullptr) {
                XFree(children);
            }
            return found != 0;
        },
        timeout);
    return found;
}

// A destroyed window makes XGetWindowAttributes fail with 0. With the ignoring handler in place,
// that becomes false instead of ending the process.
bool XClient::windowExists(Window window) {
    XSetErrorHandler(ignoreXError);
    XWindowAttributes attributes;
    return XGetWindowAttributes(connection, window, &attributes) != 0;
}

std::pair<int, int> XClient::clientSize(Window window) {
    // Zero-initialised, so a failed query yields a size of 0 x 0.
    XWindowAttributes attributes{};
    XGetWindowAttributes(connection, window, &attributes);
    return {attributes.width, attributes.height};
}

namespace {

// 32-bit pixels in our own byte order, red, green and blue at bits 16, 8 and 0, as on the
// server's 24-bit screen: the rows can be copied as they are, which is many times faster than
// asking for each pixel, so that screenshots keep up with the frames.
bool holdsOurPixels(const XImage* image) {
    // The image bytes are read as native uint32 words, so they match only when the image's byte
    // order is the machine's own.
    const int ours = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    return image->bits_per_pixel == 32 && image->byte_order == ours &&
           image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 && image->blue_mask == 0xFF;
}

// One channel of a pixel of another depth (16 bits, say), widened to 8 bits by repeating its
// bits, as the display shows it: 5-bit 0x1F is 0xFF.
std::uint32_t widened(unsigned long pixel, unsigned long mask) {
    if (mask == 0) {
        return 0;
    }
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const unsigned long value = (pixel & mask) >> shift;
    unsigned long wide = 0;
    int filled = 0;
    // Repeats the value's bits until at least 8 are filled, then keeps the top 8. For example,
    // 6-bit 0x20 becomes 0x820 after two rounds (12 bits), and shifting right by 4 gives 0x82. A
    // channel wider than 8 bits is cut to its top 8.
    for (; filled < 8; filled += bits) {
        wide = (wide << bits) | value;
    }
    return static_cast<std::uint32_t>(wide >> (filled - 8)) & 0xFF;
}

std::uint32_t ourPixel(const XImage* image, unsigned long pixel) {
    return widened(pixel, image->red_mask) << 16 | widened(pixel, image->green_mask) << 8 |
           widened(pixel, image->blue_mask);
}

void copyPixels(XImage* image, Screenshot& shot) {
    // Expects shot.pixels to hold width * height entries already. On the fast path each row is
    // copied raw, using bytes_per_line as the stride because rows can be padded, and then the loop
    // clears the unused top byte. Otherwise each pixel comes from XGetPixel and is rebuilt channel
    // by channel.
    const bool rows = holdsOurPixels(image);
    for (int y = 0; y < shot.height; ++y) {
        std::uint32_t* row = shot.pixels.data() + static_cast<std::size_t>(y) * shot.width;
        if (rows) {
            std::memcpy(row, image->data + static_cast<std::size_t>(y) * image->bytes_per_line,
                        static_cast<std::size_t>(shot.width) * sizeof *row);
        }
        for (int x = 0; x < shot.width; ++x) {
            row[x] = rows ? row[x] & 0xFFFFFF : ourPixel(image, XGetPixel(image, x, y));
        }
    }
}

}  // namespace

Screenshot XClient::screenshot(Window window) {
    const auto [width, height] = clientSize(window);
    return screenshot(window, 0, 0, width, height);
}

// The width, height and pixels are set only after XGetImage succeeds. When it returns null, the
// default Screenshot is returned unchanged.
Screenshot XClient::screenshot(Window window, int x, int y, int width, int height) {
    Screenshot shot;
    XImage* image = XGetImage(connection, window, x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return shot;
    }
    shot.width = width;
    shot.height = height;
    shot.pixels.resize(static_cast<std::size_t>(width) * height);
    copyPixels(image, shot);
    XDestroyImage(image);
    return shot;
}

void XClient::pressKey(KeySym key) {
    XTestFakeKeyEvent(connection, XKeysymToKeycode(connection, key), True, CurrentTime);
    // XSync waits until the server has processed the fake press, so in tapKey the hold time starts
    // only after the key is really down.
    XSync(connection, False);
}

void XClient::releaseKey(KeySym key) {
    XTestFakeKeyEvent(connection, XKeysymToKeycode(connection, key), False, CurrentTime);
    XSync(connection, False);
}

void XClient::tapKey(KeySym key) {
    pressKey(key);
    // Held across a few frames, so that one frame's key snapshot sees it down.
    std::this_thread::sleep_for(100ms);
    releaseKey(key);
}

// Each key goes down and up back to back, with nothing flushed between them. The single XSync at
// the end sends the whole batch, so the server receives every event together.
void XClient::tapKeysAtOnce(const std::vector<KeySym>& keys) {
    for (KeySym key : keys) {
        const KeyCode code = XKeysymToKeycode(connection, key);
        XTestFakeKeyEvent(connection, code, True, CurrentTime);
        XTestFakeKeyEvent(connection, code, False, CurrentTime);
    }
    XSync(connection, False);
}

void XClient::requestClose(Window window) {
    // Builds the ICCCM WM_DELETE_WINDOW message. Sent with an empty event mask, it goes to the
    // client that created the window.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(connection, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(connection, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(connection, window, False, NoEventMask, &event);
    XSync(connection, False);
}

constexpr int OTHER_WINDOW_SIZE = 100;

namespace {

bool mapStateIs(Display* connection, Window window, int state) {
    // Polls for up to 5 s. A window that has gone fails every check, so the result is false.
    return waitUntil(
        [&] {
            XWindowAttributes attributes;
            return XGetWindowAttributes(connection, window, &attributes) != 0 &&
                   attributes.map_state == state;
        },
        5000ms);
}

}  // namespace

Window XClient::createWindow(const std::string& name) {
    const int screen = DefaultScreen(connection);
    // In the screen's bottom-right corner, clear of a centred 640 x 512 window.
    const int x = DisplayWidth(connection, screen) - OTHER_WINDOW_SIZE;
    const int y = DisplayHeight(connection, screen) - OTHER_WINDOW_SIZE;
    // On a 1024 x 768 screen the window is placed at (924, 668), a white 100 x 100 square with no
    // border.
    const Window window = XCreateSimpleWindow(
        connection, RootWindow(connection, screen), x, y, OTHER_WINDOW_SIZE, OTHER_WINDOW_SIZE, 0,
        BlackPixel(connection, screen), WhitePixel(connection, screen));
    XStoreName(connection, window, name.c_str());
    // If the window does not become viewable in time, 0 is returned, but the window still exists.
    return map(window) ? window : 0;
}

Window XClient::createWindowOver(Window target, const std::string& name) {
    const int screen = DefaultScreen(connection);
    int x = 0;
    int y = 0;
    Window child = 0;
    // Finds where target's client-area origin lies in root coordinates, so the new window can be
    // placed relative to it.
    XTranslateCoordinates(connection, target, RootWindow(connection, screen), 0, 0, &x, &y, &child);
    const Window window =
        XCreateSimpleWindow(connection, RootWindow(connection, screen), x + 50, y + 50, 400, 350, 0,
                            BlackPixel(connection, screen), BlackPixel(connection, screen));
    XStoreName(connection, window, name.c_str());
    return map(window) ? window : 0;
}

bool XClient::unmap(Window window) {
    XUnmapWindow(connection, window);
    XSync(connection, False);
    // Like map below, XSync sends the request before the map state is polled.
    return mapStateIs(connection, window, IsUnmapped);
}

bool XClient::map(Window window) {
    XMapWindow(connection, window);
    XSync(connection, False);
    return mapStateIs(connection, window, IsViewable);
}

// On every keyboard device: the core keyboard's setting does not reach XTest's own keyboard,
// whose keys the tests press.
void XClient::setAutoRepeat(bool on) {
    // count stays 0 when no list comes back, so the loop is skipped. The list is freed only when
    // it is not null.
    int count = 0;
    XDeviceInfo* devices = XListInputDevices(connection, &count);
    for (int i = 0; i < count; ++i) {
        if (devices[i].use == IsXKeyboard || devices[i].use == IsXExtensionKeyboard) {
            // The mask selects RepeatKeys alone, and the value turns it on or off, so the other
            // controls stay as they were.
            XkbChangeEnabledControls(connection, static_cast<unsigned>(devices[i].id),
                                     XkbRepeatKeysMask, on ? XkbRepeatKeysMask : 0);
        }
    }
    if (devices != nullptr) {
        XFreeDeviceList(devices);
    }
    XSync(connection, False);
}

void XClient::focus(Window window) {
    // If the window later becomes unviewable, the focus reverts to PointerRoot.
    XSetInputFocus(connection, window, RevertToPointerRoot, CurrentTime);
    XSync(connection, False);
}

void XClient::bringForward(Window window) {
    XRaiseWindow(connection, window);
    focus(window);
}

Window XClient::focusedWindow() {
    Window window = 0;
    int revert = 0;
    // When the focus is not on a particular window, the result is None (0) or PointerRoot (1).
    XGetInputFocus(connection, &window, &revert);
    return window;
}
