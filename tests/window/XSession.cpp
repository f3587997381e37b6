/*
 * Support for tests that run the program in a window on a private Xvfb. Xvfb::start launches the
 * server and learns its display from the number Xvfb writes to a pipe, GameProcess forks the
 * program with an environment aimed at that display, and reap collects exit statuses. XClient then
 * finds windows by title, reads their pixels, presses keys through XTest and sends close requests.
 * PresentCounter uses RECORD to count the image requests that any client sends to the server.
 * Polling goes through waitUntil throughout, so every wait is bounded by a time-out rather than
 * blocking.
 */
#include "tests/window/XSession.h"

#include <X11/Xatom.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

// Polls every 10 ms and checks once more at the deadline, so a condition that turns true at the
// last moment still counts. A zero time-out still makes two calls, and callers rely on the side
// effects of those calls, such as storing a found window or status.
bool waitUntil(const std::function<bool()>& condition, Milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return condition();
        }
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// mkdtemp replaces the X's in place; if it fails, dir stays empty and the destructor removes
// nothing.
TempDir::TempDir() {
    char pattern[] = "/tmp/tarvokin-window-test-XXXXXX";
    if (mkdtemp(pattern) != nullptr) {
        dir = pattern;
    }
}

TempDir::~TempDir() {
    if (!dir.empty()) {
        std::error_code ignored;
        // Owner permissions are added back on the directory itself first, so that remove_all can
        // enter it even after a test has taken them away. Errors from both steps are ignored.
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(dir, ignored);
    }
}

// A file that cannot be opened gives an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace {

// In a freshly forked child: die with the test process, which may be killed by a time-out.
void dieWithParent(pid_t parent) {
    // The parent may already have died between fork and prctl, in which case the signal would
    // never come, so the parent pid is checked after setting it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) {
        _exit(127);
    }
}

// If the file cannot be opened, the descriptor keeps what the child inherited.
void redirect(int target, const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        dup2(fd, target);
        ::close(fd);
    }
}

// Waits for the child at most `timeout`; its wait status, or none.
std::optional<int> reap(pid_t pid, Milliseconds timeout) {
    // WNOHANG keeps each poll from blocking. The result is none both on time-out and when waitpid
    // fails.
    std::optional<int> result;
    waitUntil(
        [&] {
            int status = 0;
            const pid_t done = waitpid(pid, &status, WNOHANG);
            if (done == pid) {
                result = status;
                return true;
            }
            return done < 0;  // not our child any more: nothing to wait for
        },
        timeout);
    return result;
}

// Asks politely with SIGTERM for 5 s, then uses SIGKILL and reaps again so that no zombie is left.
void endChild(pid_t pid) {
    kill(pid, SIGTERM);
    if (!reap(pid, 5000ms)) {
        kill(pid, SIGKILL);
        reap(pid, 5000ms);
    }
}

// The environment for the program: ours, without what would point it at another display, a
// real session's lock directory or another video driver, plus `extra`, which replaces what we
// have of the same names.
std::vector<std::string> childEnvironment(
    const std::vector<std::pair<std::string, std::string>>& extra) {
    // Each prefix ends in '=', so only a variable with exactly that name is dropped. The names in
    // extra are dropped too, so the value appended below is the only one the child sees.
    std::vector<std::string> dropped{
        "DISPLAY=", "WAYLAND_DISPLAY=", "XDG_RUNTIME_DIR=", "SDL_VIDEODRIVER=", "LSAN_OPTIONS="};
    for (const auto& [name, value] : extra) {
        dropped.push_back(name + "=");
    }
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        bool drop = false;
        for (const std::string& prefix : dropped) {
            drop = drop || std::strncmp(*entry, prefix.c_str(), prefix.size()) == 0;
        }
        if (!drop) {
            environment.emplace_back(*entry);
        }
    }
    for (const auto& [name, value] : extra) {
        environment.push_back(name + "=" + value);
    }
    return environment;
}

// The pointers point into the strings' own buffers. They stay valid only while `strings` lives
// unchanged, and the trailing null ends the list as exec expects.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& s : strings) {
        result.push_back(s.data());
    }
    result.push_back(nullptr);
    return result;
}

// A child killed by a signal gives 128 plus that signal, so one ended by SIGKILL (9) gives 137.
int exitCodeOf(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    return 128 + WTERMSIG(status);
}

}  // namespace

Xvfb::~Xvfb() {
    stop();
}

// O_CLOEXEC keeps both pipe ends out of any child except for the write end, which the child alone
// clears. `-displayfd` makes Xvfb choose a free display and report its number on that descriptor.
bool Xvfb::start(std::string& error, const std::vector<std::string>& arguments) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    // TARVOKIN_XVFB_DEPTH=16 runs the tests on a screen whose framebuffer the kit converts into.
    const char* depth = std::getenv("TARVOKIN_XVFB_DEPTH");
    const std::string screen =
        std::string("1024x768x") + (depth != nullptr && depth[0] != '\0' ? depth : "24");
    std::vector<std::string> command{
        "Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv = pointers(command);
    const std::string log = logs.file("Xvfb.log");
    const pid_t parent = getpid();
    pid = fork();
    if (pid == 0) {
        dieWithParent(parent);
        fcntl(fds[1], F_SETFD, 0);  // the one descriptor Xvfb must inherit
        redirect(STDOUT_FILENO, log);
        redirect(STDERR_FILENO, log);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    ::close(fds[1]);
    // The write end is closed before this check in both cases. This lets the read below see end of
    // file if Xvfb exits without writing, rather than waiting out the whole deadline.
    if (pid < 0) {
        ::close(fds[0]);
        error = std::string("fork: ") + std::strerror(errno);
        return false;
    }
    // Xvfb writes its display number and a newline once it accepts connections.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Reads until a newline arrives, giving poll only the time left of the 10 s. A time-out, an
    // error or end of file ends the loop early.
    while (number.find('\n') == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<Milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{fds[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            break;
        }
        char chunk[16];
        const ssize_t got = read(fds[0], chunk, sizeof chunk);
        if (got <= 0) {
            break;
        }
        number.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fds[0]);
    // On failure, Xvfb's log goes into the error and the server is stopped. Otherwise the number
    // before the newline becomes the display: "12\n" gives ":12".
    if (number.find('\n') == std::string::npos) {
        error = "Xvfb did not start: " + readFile(log);
        stop();
        return false;
    }
    name = ":" + number.substr(0, number.find('\n'));
    return true;
}

// Setting pid to -1 makes a second call do nothing, such as the destructor's after a failed start.
void Xvfb::stop() {
    if (pid > 0) {
        endChild(pid);
        pid = -1;
    }
}

// The environment and argv are built before fork, so the child only redirects, changes directory
// and execs. execve does no PATH search, so options.program must be a path. Exit code 126 marks a
// failed chdir and 127 a failed exec.
GameProcess::GameProcess(const GameOptions& options) {
    std::vector<std::pair<std::string, std::string>> extra = options.extraEnvironment;
    if (!options.display.empty()) {
        extra.emplace_back("DISPLAY", options.display);
    }
    if (!options.runtimeDir.empty()) {
        extra.emplace_back("XDG_RUNTIME_DIR", options.runtimeDir);
    }
    // Leaks that LeakSanitizer finds inside the system's libraries are not the program's.
    extra.emplace_back("LSAN_OPTIONS",
                       std::string("suppressions=") + TARVOKIN_LSAN_SUPPRESSIONS +
                           ":print_suppressions=0:exitcode=" + std::to_string(LEAK_EXIT_CODE));
    std::vector<std::string> environment = childEnvironment(extra);
    std::vector<char*> envp = pointers(environment);
    std::vector<std::string> arguments{options.program};
    std::vector<char*> argv = pointers(arguments);
    const std::string out = output.file("stdout");
    const std::string err = output.file("stderr");
    const pid_t parent = getpid();
    child = fork();
    if (child == 0) {
        dieWithParent(parent);
        redirect(STDOUT_FILENO, out);
        redirect(STDERR_FILENO, err);
        if (chdir(options.workDir.c_str()) != 0) {
            _exit(126);
        }
        // Once the child is inside it, removing the directory leaves the program running in a
        // working directory that no longer exists; rmdir removes only an empty directory.
        if (options.removeWorkDir) {
            rmdir(options.workDir.c_str());
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
}

// SIGKILL without any SIGTERM first, then a bounded reap so that the process does not outlive the
// test as a zombie.
GameProcess::~GameProcess() {
    if (running()) {
        kill(child, SIGKILL);
        reap(child, 5000ms);
    }
}

// Checks without waiting; once reaped, the cached status answers every later call.
bool GameProcess::running() {
    return child > 0 && !waitExit(0ms).has_value();
}

// Caches the first status it reaps, because a pid can be waited for only once. The value is an
// exit code, or 128 plus the signal for a process that was killed.
std::optional<int> GameProcess::waitExit(Milliseconds timeout) {
    if (!status && child > 0) {
        if (const std::optional<int> done = reap(child, timeout)) {
            status = exitCodeOf(*done);
        }
    }
    return status;
}

// Only signals a child that has not been reaped, so a pid the system may have reused is never hit.
void GameProcess::signal(int number) {
    if (running()) {
        kill(child, number);
    }
}

// Writes binary PPM, taking red, green and blue from bits 16, 8 and 0 and dropping the top byte.
bool Screenshot::savePpm(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (std::uint32_t p : pixels) {
        const char rgb[3] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8),
                             static_cast<char>(p)};
        out.write(rgb, 3);
    }
    return static_cast<bool>(out);
}

XClient::~XClient() {
    close();
}

// XTest is required because every key method fakes its input through it; without it, the
// connection is closed again.
bool XClient::open(const std::string& display, std::string& error) {
    connection = XOpenDisplay(display.c_str());
    if (connection == nullptr) {
        error = "cannot connect to " + display;
        return false;
    }
    int event, errorBase, major, minor;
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
    return 0;
}

// Searches depth first from `parent` and returns the first viewable window whose title equals
// `name`. A matching window that is not viewable is skipped, but its children are still searched.
// If XQueryTree fails, for example on a window that has gone, this returns 0.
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

// Installs the ignoring handler for the whole process and leaves it in place. Searches the whole
// tree again on each poll and returns 0 if nothing matches before the time-out.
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

// Under the ignoring handler, a BadWindow simply makes XGetWindowAttributes return 0.
bool XClient::windowExists(Window window) {
    XSetErrorHandler(ignoreXError);
    XWindowAttributes attributes;
    return XGetWindowAttributes(connection, window, &attributes) != 0;
}

// The attributes are zero-initialised, so a failed query gives 0 x 0.
std::pair<int, int> XClient::clientSize(Window window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(connection, window, &attributes);
    return {attributes.width, attributes.height};
}

namespace {

// 32-bit pixels in our own byte order, red, green and blue at bits 16, 8 and 0, as on the
// server's 24-bit screen: the rows can be copied as they are, which is many times faster than
// asking for each pixel, so that screenshots keep up with the frames.
bool holdsOurPixels(const XImage* image) {
    // The masks must match exactly; a 24-bit screen in any other channel order takes the slow
    // per-pixel path.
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
    for (; filled < 8; filled += bits) {
        wide = (wide << bits) | value;
    }
    return static_cast<std::uint32_t>(wide >> (filled - 8)) & 0xFF;
}

std::uint32_t ourPixel(const XImage* image, unsigned long pixel) {
    return widened(pixel, image->red_mask) << 16 | widened(pixel, image->green_mask) << 8 |
           widened(pixel, image->blue_mask);
}

// The fast path copies whole rows and then clears the unused top byte, whatever the server left
// there. The slow path converts each pixel with XGetPixel. Both assume the image is at least
// shot.width wide, which holds because both sizes come from clientSize.
void copyPixels(XImage* image, Screenshot& shot) {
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

// If XGetImage returns no image, the returned shot is left as default-constructed.
Screenshot XClient::screenshot(Window window) {
    Screenshot shot;
    const auto [width, height] = clientSize(window);
    XImage* image = XGetImage(connection, window, 0, 0, static_cast<unsigned>(width),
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

// XSync makes sure the server has the event before the call returns, so the test's next step comes
// after it.
void XClient::pressKey(KeySym key) {
    XTestFakeKeyEvent(connection, XKeysymToKeycode(connection, key), True, CurrentTime);
    XSync(connection, False);
}

void XClient::releaseKey(KeySym key) {
    XTestFakeKeyEvent(connection, XKeysymToKeycode(connection, key), False, CurrentTime);
    XSync(connection, False);
}

// The key is held for 100 ms between press and release.
void XClient::tapKey(KeySym key) {
    pressKey(key);
    // Held across a few frames, so that one frame's key snapshot sees it down.
    std::this_thread::sleep_for(100ms);
    releaseKey(key);
}

// Each key is pressed and released at once, with no pause, and all of them reach the server in a
// single sync.
void XClient::tapKeysAtOnce(const std::vector<KeySym>& keys) {
    for (KeySym key : keys) {
        const KeyCode code = XKeysymToKeycode(connection, key);
        XTestFakeKeyEvent(connection, code, True, CurrentTime);
        XTestFakeKeyEvent(connection, code, False, CurrentTime);
    }
    XSync(connection, False);
}

// A WM_PROTOCOLS message carrying WM_DELETE_WINDOW, the way a window manager asks a window to
// close.
void XClient::requestClose(Window window) {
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

// The width and height of createWindow's window, in pixels.
constexpr int OTHER_WINDOW_SIZE = 100;

// On a 1024 x 768 screen, the window's corner lies at (924, 668). Returns 0 if the window is not
// viewable within 5 s.
Window XClient::createWindow(const std::string& name) {
    const int screen = DefaultScreen(connection);
    // In the screen's bottom-right corner, clear of a centred 640 x 512 window.
    const int x = DisplayWidth(connection, screen) - OTHER_WINDOW_SIZE;
    const int y = DisplayHeight(connection, screen) - OTHER_WINDOW_SIZE;
    const Window window = XCreateSimpleWindow(
        connection, RootWindow(connection, screen), x, y, OTHER_WINDOW_SIZE, OTHER_WINDOW_SIZE, 0,
        BlackPixel(connection, screen), WhitePixel(connection, screen));
    XStoreName(connection, window, name.c_str());
    XMapWindow(connection, window);
    XSync(connection, False);
    const bool mapped = waitUntil(
        [&] {
            XWindowAttributes attributes;
            return XGetWindowAttributes(connection, window, &attributes) != 0 &&
                   attributes.map_state == IsViewable;
        },
        5000ms);
    return mapped ? window : 0;
}

void XClient::focus(Window window) {
    XSetInputFocus(connection, window, RevertToPointerRoot, CurrentTime);
    XSync(connection, False);
}

// XGetInputFocus can also report None or PointerRoot rather than a real window.
Window XClient::focusedWindow() {
    Window window = 0;
    int revert = 0;
    XGetInputFocus(connection, &window, &revert);
    return window;
}

// The context is disabled and the pending replies are processed before it is freed, so that the
// asynchronous enable on the data connection has ended first.
PresentCounter::~PresentCounter() {
    if (context != 0) {
        XRecordDisableContext(control, context);
        XSync(control, False);
        XRecordProcessReplies(data);
        XRecordFreeContext(control, context);
    }
    if (data != nullptr) {
        XCloseDisplay(data);
    }
    if (control != nullptr) {
        XCloseDisplay(control);
    }
}

// The data connection receives the recorded requests asynchronously, and the control connection
// creates and disables the context. On an early return, the connections opened so far are left for
// the destructor to close.
bool PresentCounter::start(const std::string& display, std::string& error) {
    // RECORD needs a connection of its own for the recorded data.
    control = XOpenDisplay(display.c_str());
    data = XOpenDisplay(display.c_str());
    if (control == nullptr || data == nullptr) {
        error = "cannot connect to " + display;
        return false;
    }
    int major = 0, minor = 0;
    if (!XRecordQueryVersion(control, &major, &minor)) {
        error = "the server has no RECORD";
        return false;
    }
    int shm = 0, event = 0, errorBase = 0;
    // Records the core PutImage request and, where the server has MIT-SHM, that extension's
    // request with the minor number below.
    XRecordRange* range = XRecordAllocRange();
    range->core_requests.first = X_PutImage;
    range->core_requests.last = X_PutImage;
    if (XQueryExtension(control, "MIT-SHM", &shm, &event, &errorBase)) {
        constexpr unsigned short SHM_PUT_IMAGE = 3;
        range->ext_requests.ext_major.first = static_cast<unsigned char>(shm);
        range->ext_requests.ext_major.last = static_cast<unsigned char>(shm);
        range->ext_requests.ext_minor.first = SHM_PUT_IMAGE;
        range->ext_requests.ext_minor.last = SHM_PUT_IMAGE;
    }
    XRecordClientSpec clients = XRecordAllClients;
    context = XRecordCreateContext(control, 0, &clients, 1, &range, 1);
    XFree(range);
    if (context == 0) {
        error = "cannot create a RECORD context";
        return false;
    }
    // The context must exist on the server before the data connection asks to enable it.
    XSync(control, False);
    if (!XRecordEnableContextAsync(data, context, onRequest, reinterpret_cast<XPointer>(this))) {
        error = "cannot enable the RECORD context";
        return false;
    }
    return true;
}

// The sync flushes the server's work, and processing the data connection's replies runs onRequest
// for each request recorded so far. The count therefore covers every client since start.
long PresentCounter::count() {
    XSync(control, False);
    XRecordProcessReplies(data);
    return images;
}

// Only data that came from a client is counted; the other categories RECORD delivers, such as the
// start and end of data, are not. Every intercepted block is freed either way.
void PresentCounter::onRequest(XPointer self, XRecordInterceptData* intercepted) {
    if (intercepted->category == XRecordFromClient) {
        ++reinterpret_cast<PresentCounter*>(self)->images;
    }
    XRecordFreeData(intercepted);
}
