#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

#include "xdriver/Screenshot.h"
#include "xdriver/Wait.h"

// A connection to the server, and what a user does there: finds windows, presses keys through
// XTest, moves the focus, closes windows and takes screenshots.
class XClient {
  public:
    XClient() = default;
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool open(const std::string& display, std::string& error);
    void close();
    Display* display() const { return connection; }

    // A viewable window with this name, waiting at most `timeout`; 0 if none appears.
    Window findWindow(const std::string& name, Milliseconds timeout);
    // The viewable top-level window whose _NET_WM_PID is `pid`, waiting at most `timeout`; 0 if
    // none appears.
    Window windowOf(pid_t pid, Milliseconds timeout);
    bool windowExists(Window window);
    // The client area's size.
    std::pair<int, int> clientSize(Window window);
    Screenshot screenshot(Window window);
    // A rectangle of the window.
    Screenshot screenshot(Window window, int x, int y, int width, int height);

    // Real key events through XTest, to whichever window has the focus.
    void pressKey(KeySym key);
    void releaseKey(KeySym key);
    void tapKey(KeySym key);
    // Presses and releases each key in turn, all sent to the server in one go.
    void tapKeysAtOnce(const std::vector<KeySym>& keys);

    // What a window manager sends when the user closes a window.
    void requestClose(Window window);
    // Another top-level window, 100 x 100 in the screen's bottom-right corner, mapped; 0 on
    // failure.
    Window createWindow(const std::string& name);
    // A black top-level window over part of `target`: its title box and player square, (50, 50)
    // to (450, 400) of its client area, mapped; 0 on failure.
    Window createWindowOver(Window target, const std::string& name);
    // Unmaps or maps a window, and waits (at most 5 s) until the server has done it. False if it
    // has not.
    bool unmap(Window window);
    bool map(Window window);
    // The server's key repeat, for every key of every keyboard.
    void setAutoRepeat(bool on);
    void focus(Window window);
    // On top of the others and with the keyboard focus, as a click on it would leave it.
    void bringForward(Window window);
    Window focusedWindow();

  private:
    Display* connection = nullptr;
};
