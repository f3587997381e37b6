#pragma once

// Helpers for tests that run the real program under Xvfb and drive it as a user would:
// a private X server, the program as a child process, and an X client that finds its window,
// presses keys through XTest, moves the focus, closes windows and takes screenshots.
// Everything started here is ended by the destructors, and every wait is bounded.

#include <X11/Xlib.h>
#include <X11/extensions/record.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace std::chrono_literals;
using Milliseconds = std::chrono::milliseconds;

// Polls `condition` every 10 ms until it holds or `timeout` has passed; its last answer.
bool waitUntil(const std::function<bool()>& condition, Milliseconds timeout);

// A fresh directory under /tmp, removed with everything in it by the destructor.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return dir; }
    std::string file(const std::string& name) const { return dir + "/" + name; }

  private:
    std::string dir;
};

// Reads a whole file; empty when it cannot be read.
std::string readFile(const std::string& path);

// An Xvfb server of its own (`Xvfb -displayfd FD -screen 0 1024x768x24 -nolisten tcp`, no
// window manager), on the first free display number. The environment variable
// TARVOKIN_XVFB_DEPTH, when set, gives the screen another depth (16, say).
class Xvfb {
  public:
    Xvfb() = default;
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    // Starts the server, with `arguments` added to its command line, and waits (at most 10 s)
    // until it names its display. False on failure, with `error` saying why.
    bool start(std::string& error, const std::vector<std::string>& arguments = {});
    // Ends the server: SIGTERM, then SIGKILL if it has not gone after 5 s.
    void stop();

    const std::string& display() const { return name; }

  private:
    pid_t pid = -1;
    std::string name;
    TempDir logs;
};

// How to start the program.
struct GameOptions {
    std::string program;
    std::string display;         // DISPLAY; empty leaves it unset
    std::string workDir;         // the working directory
    std::string runtimeDir;      // XDG_RUNTIME_DIR, where the single-copy lock goes
    bool removeWorkDir = false;  // remove the working directory once the child is in it
    // Set in the child's environment, in place of any inherited variable of the same name.
    std::vector<std::pair<std::string, std::string>> extraEnvironment;
};

// The exit code that LeakSanitizer gives a sanitizer build of the program that leaks, distinct
// from the program's own codes, so that a leak fails any test that expects an exit code.
constexpr int LEAK_EXIT_CODE = 23;

// The program as a child process, with its standard output and error captured. The child gets
// SIGKILL should the test process die; the destructor kills a child that is still running.
class GameProcess {
  public:
    explicit GameProcess(const GameOptions& options);
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    pid_t pid() const { return child; }
    bool running();
    // The exit code (0 to 255; 128 + n for a death by signal n), or none if the child is still
    // running after `timeout`.
    std::optional<int> waitExit(Milliseconds timeout);
    void signal(int number);
    std::string errorOutput() const { return readFile(output.file("stderr")); }

  private:
    pid_t child = -1;
    std::optional<int> status;
    TempDir output;
};

// A screenshot: 0x00RRGGBB pixels, row after row.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // Writes a binary PPM, for looking at by eye.
    bool savePpm(const std::string& path) const;
};

// A connection to the server, and what a user does there.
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
    bool windowExists(Window window);
    // The client area's size.
    std::pair<int, int> clientSize(Window window);
    Screenshot screenshot(Window window);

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
    void focus(Window window);
    Window focusedWindow();

  private:
    Display* connection = nullptr;
};

// Counts the images that clients put into windows (core PutImage, and MIT-SHM's ShmPutImage), as
// presenting a frame does, through the server's RECORD extension: a program that presents shows
// up here about once a frame, a paused one not at all.
class PresentCounter {
  public:
    PresentCounter() = default;
    ~PresentCounter();
    PresentCounter(const PresentCounter&) = delete;
    PresentCounter& operator=(const PresentCounter&) = delete;

    bool start(const std::string& display, std::string& error);
    // Images put so far.
    long count();

  private:
    static void onRequest(XPointer self, XRecordInterceptData* data);

    Display* control = nullptr;
    Display* data = nullptr;
    XRecordContext context = 0;
    long images = 0;
};
