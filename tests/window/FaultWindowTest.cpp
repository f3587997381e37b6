// The real program under faults: asked to end in the middle of a step, pointed at a display that
// refuses it, left without the focus for seconds during a step, and sent key events faster than
// it draws frames.

#include "tests/window/PlayWindow.h"

#include <X11/keysym.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "tests/window/PlayView.h"
#include "tests/window/ViewScroll.h"

namespace {

const auto QUITS = testing::Values(Quit::CloseWindow, Quit::Sigterm, Quit::Sigint);

std::string quitTestName(const testing::TestParamInfo<Quit>& info) {
    return quitName(info.param);
}

class QuitMidStep : public PlayWindowTest, public testing::WithParamInterface<Quit> {};

TEST_P(QuitMidStep, EndsItWithExitCode0) {
    ASSERT_TRUE(startPlaying());
    const std::optional<Screenshot> rest = restingView();
    ASSERT_TRUE(rest);
    const std::optional<Screenshot> moving = beginStep(step, *rest, [&] { quit(GetParam()); });
    ASSERT_TRUE(moving) << "the step does not begin";
    expectStepUnderWay(*rest, *moving);
    EXPECT_EQ(game->waitExit(20s), 0);
    EXPECT_EQ(game->errorOutput(), "");
}

INSTANTIATE_TEST_SUITE_P(Quits, QuitMidStep, QUITS, quitTestName);

// Displays that the program cannot use although DISPLAY names them: no server behind a local
// socket or a TCP port, a host name that does not resolve, a server that admits no one without
// its cookie, a screen that the server does not have, and screens of depths that give a window no
// framebuffer. The session has a runtime directory, or none (ssh, a container, a root shell), or
// names a Wayland display as well.
struct Refusal {
    const char* name;
    enum Server { NONE, STALE_SOCKET, NEEDS_A_COOKIE, ONE_SCREEN, OF_DEPTH } server;
    // OF_DEPTH: Xvfb's -screen 0; ONE_SCREEN: the screen that DISPLAY names on it.
    const char* screen;
    enum Address { LOCAL, LOCALHOST_TCP, NO_SUCH_HOST } address;  // of a display with no server
    enum Session { RUNTIME_DIR, NO_RUNTIME_DIR, WAYLAND_TOO } session;
    // What the line says after the display's name; {socket} and {port} stand for the display's
    // local socket and TCP port. An `error` other than 0 ends it with its text in parentheses.
    const char* cause;
    int error;
};

void PrintTo(const Refusal& refusal, std::ostream* out) {
    *out << refusal.name;
}

const char* const NO_X_SERVER = ": no X server answers at {socket}";

const Refusal REFUSALS[] = {
    {"NoServer", Refusal::NONE, "", Refusal::LOCAL, Refusal::RUNTIME_DIR, NO_X_SERVER, ENOENT},
    {"NoServerNoRuntimeDir", Refusal::NONE, "", Refusal::LOCAL, Refusal::NO_RUNTIME_DIR,
     NO_X_SERVER, ENOENT},
    {"NoServerWaylandToo", Refusal::NONE, "", Refusal::LOCAL, Refusal::WAYLAND_TOO, NO_X_SERVER,
     ENOENT},
    {"StaleSocket", Refusal::STALE_SOCKET, "", Refusal::LOCAL, Refusal::NO_RUNTIME_DIR, NO_X_SERVER,
     ECONNREFUSED},
    {"NoServerAtTcpPort", Refusal::NONE, "", Refusal::LOCALHOST_TCP, Refusal::NO_RUNTIME_DIR,
     ": no X server answers at localhost port {port}", ECONNREFUSED},
    // The resolver's reason depends on the machine's name service.
    {"NoSuchHost", Refusal::NONE, "", Refusal::NO_SUCH_HOST, Refusal::NO_RUNTIME_DIR,
     ": the host name nosuchhost.invalid cannot be resolved (", 0},
    // The server's own words, which Xlib writes.
    {"NotAuthorised", Refusal::NEEDS_A_COOKIE, "", Refusal::LOCAL, Refusal::RUNTIME_DIR,
     ": Authorization required", 0},
    {"NotAuthorisedNoRuntimeDir", Refusal::NEEDS_A_COOKIE, "", Refusal::LOCAL,
     Refusal::NO_RUNTIME_DIR, ": Authorization required", 0},
    {"NoSuchScreen", Refusal::ONE_SCREEN, "5", Refusal::LOCAL, Refusal::RUNTIME_DIR,
     ": the X server at {socket} has no screen 5 (its only screen is 0)", 0},
    {"EightBitScreen", Refusal::OF_DEPTH, "1024x768x8", Refusal::LOCAL, Refusal::RUNTIME_DIR,
     " is 8 bits deep; the window needs one 15, 16 or 24 bits deep", 0},
    {"ThirtyBitScreen", Refusal::OF_DEPTH, "1024x768x30", Refusal::LOCAL, Refusal::RUNTIME_DIR,
     " is 30 bits deep; the window needs one 15, 16 or 24 bits deep", 0},
};

bool listensAt(const std::string& unixSocket) {
    std::ifstream sockets("/proc/net/unix");
    std::string line;
    while (std::getline(sockets, line)) {
        if (line.size() >= unixSocket.size() &&
            line.compare(line.size() - unixSocket.size(), unixSocket.size(), unixSocket) == 0) {
            return true;
        }
    }
    return false;
}

// Binds `fd` to the loopback address of its family at `port`; without listen() every connection
// there is refused.
bool bindLoopback(int fd, int family, int port) {
    sockaddr_storage address{};
    socklen_t size = 0;
    if (family == AF_INET) {
        auto* in = reinterpret_cast<sockaddr_in*>(&address);
        in->sin_family = AF_INET;
        in->sin_port = htons(static_cast<std::uint16_t>(port));
        in->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        size = sizeof *in;
    } else {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&address);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(static_cast<std::uint16_t>(port));
        in6->sin6_addr = in6addr_loopback;
        size = sizeof *in6;
    }
    return bind(fd, reinterpret_cast<const sockaddr*>(&address), size) == 0;
}

// A display number far above those that test servers take, with no server behind it, kept for
// this test by an X server's lock file (which servers and other tests respect) and by holding
// its TCP port on the loopback addresses, so that connections there are refused.
class ClaimedDisplay {
  public:
    ClaimedDisplay() {
        for (int n = 6000; n < 7000 && number < 0; ++n) {
            if (claim(n)) {
                number = n;
            } else {
                release();
            }
        }
    }
    ~ClaimedDisplay() { release(); }
    ClaimedDisplay(const ClaimedDisplay&) = delete;
    ClaimedDisplay& operator=(const ClaimedDisplay&) = delete;

    bool claimed() const { return number >= 0; }
    int display() const { return number; }
    std::string socket() const { return "/tmp/.X11-unix/X" + std::to_string(number); }

    // A socket file left behind by a server that is gone: it exists, and refuses.
    bool leaveStaleSocket() {
        mkdir("/tmp/.X11-unix", 01777);
        stale = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket().c_str(), sizeof address.sun_path - 1);
        return bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }

  private:
    static std::string lockFile(int n) { return "/tmp/.X" + std::to_string(n) + "-lock"; }

    bool claim(int n) {
        const std::string socketPath = "/tmp/.X11-unix/X" + std::to_string(n);
        lock = open(lockFile(n).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
        if (lock < 0) {
            return false;
        }
        lockNumber = n;
        // As a server writes it: its process id in ten columns.
        char pid[16];
        std::snprintf(pid, sizeof pid, "%10d\n", static_cast<int>(getpid()));
        if (write(lock, pid, std::strlen(pid)) != static_cast<ssize_t>(std::strlen(pid)) ||
            std::filesystem::exists(socketPath) || listensAt(socketPath)) {
            return false;
        }
        const int family[] = {AF_INET, AF_INET6};
        for (int i = 0; i < 2; ++i) {
            ports[i] = ::socket(family[i], SOCK_STREAM | SOCK_CLOEXEC, 0);
            const bool held = ports[i] >= 0 && bindLoopback(ports[i], family[i], 6000 + n);
            // A machine without IPv6 has no such loopback to hold.
            const bool noIpv6 =
                family[i] == AF_INET6 && (errno == EAFNOSUPPORT || errno == EADDRNOTAVAIL);
            if (!held && !noIpv6) {
                return false;
            }
        }
        return true;
    }

    void release() {
        if (stale >= 0) {
            unlink(socket().c_str());
            close(stale);
            stale = -1;
        }
        for (int& fd : ports) {
            if (fd >= 0) {
                close(fd);
                fd = -1;
            }
        }
        if (lock >= 0) {
            close(lock);
            unlink(lockFile(lockNumber).c_str());
            lock = -1;
        }
        number = -1;
    }

    int number = -1;
    int lock = -1;
    int lockNumber = -1;
    int ports[2] = {-1, -1};
    int stale = -1;
};

std::string replaced(std::string text, const std::string& mark, const std::string& by) {
    const std::size_t at = text.find(mark);
    return at == std::string::npos ? text : text.replace(at, mark.size(), by);
}

// An authority file with one random MIT-MAGIC-COOKIE-1 for any display: a server given it
// admits only clients that present the cookie.
void writeCookieFile(const std::string& path) {
    static const std::string NAME = "MIT-MAGIC-COOKIE-1";
    constexpr unsigned char ANY_FAMILY[] = {0xFF, 0xFF};
    constexpr int COOKIE_BYTES = 16;
    std::ofstream out(path, std::ios::binary);
    const auto field = [&](const std::string& bytes) {
        out.put(static_cast<char>(bytes.size() >> 8)).put(static_cast<char>(bytes.size() & 0xFF));
        out << bytes;
    };
    out.write(reinterpret_cast<const char*>(ANY_FAMILY), sizeof ANY_FAMILY);
    field("");  // any address
    field("");  // any display number
    field(NAME);
    std::random_device random;
    std::string cookie;
    for (int i = 0; i < COOKIE_BYTES; ++i) {
        cookie += static_cast<char>(random() & 0xFF);
    }
    field(cookie);
}

class RefusedDisplay : public testing::TestWithParam<Refusal> {
  protected:
    // The DISPLAY of the case; empty after a failure.
    std::string refusingDisplay() {
        const Refusal& refusal = GetParam();
        std::vector<std::string> arguments;
        switch (refusal.server) {
            case Refusal::NONE:
            case Refusal::STALE_SOCKET:
                return displayWithoutServer();
            case Refusal::NEEDS_A_COOKIE:
                writeCookieFile(work.file("cookie"));
                arguments = {"-auth", work.file("cookie")};
                break;
            case Refusal::ONE_SCREEN:
                break;
            case Refusal::OF_DEPTH:
                arguments = {"-screen", "0", refusal.screen};
                break;
        }
        std::string error;
        if (!server.start(error, arguments)) {
            ADD_FAILURE() << error;
            return "";
        }
        // The display's name is ":" and its number.
        socket = "/tmp/.X11-unix/X" + server.display().substr(1);
        if (refusal.server == Refusal::ONE_SCREEN) {
            return server.display() + "." + refusal.screen;
        }
        return server.display();
    }

    std::string displayWithoutServer() {
        if (GetParam().address == Refusal::NO_SUCH_HOST) {
            return "nosuchhost.invalid:0";
        }
        ClaimedDisplay& unused = claimed.emplace();
        if (!unused.claimed()) {
            ADD_FAILURE() << "no display number free from 6000 to 6999";
            return "";
        }
        if (GetParam().server == Refusal::STALE_SOCKET && !unused.leaveStaleSocket()) {
            ADD_FAILURE() << "cannot leave a socket at " << unused.socket() << ": "
                          << std::strerror(errno);
            return "";
        }
        socket = unused.socket();
        port = 6000 + unused.display();
        const std::string number = std::to_string(unused.display());
        return (GetParam().address == Refusal::LOCALHOST_TCP ? "localhost:" : ":") + number;
    }

    // What the line must say after the display's name.
    std::string expectedCause() const {
        const Refusal& refusal = GetParam();
        const std::string cause =
            replaced(replaced(refusal.cause, "{socket}", socket), "{port}", std::to_string(port));
        return refusal.error == 0 ? cause : cause + " (" + std::strerror(refusal.error) + ")";
    }

    GameOptions options(const std::string& display) const {
        GameOptions o;
        o.program = TARVOKIN_PROGRAM;
        o.display = display;
        o.workDir = work.path();
        o.extraEnvironment.emplace_back("XAUTHORITY", work.file("no-cookies"));
        if (GetParam().session == Refusal::RUNTIME_DIR) {
            o.runtimeDir = runtime.path();
        } else {
            // The single-copy lock then goes to TMPDIR: one of this test's own.
            o.extraEnvironment.emplace_back("TMPDIR", runtime.path());
        }
        if (GetParam().session == Refusal::WAYLAND_TOO) {
            o.extraEnvironment.emplace_back("WAYLAND_DISPLAY", "wayland-tarvokin-none");
        }
        return o;
    }

    TempDir work;
    TempDir runtime;
    Xvfb server;
    std::optional<ClaimedDisplay> claimed;
    std::string socket;
    int port = 0;
};

std::string lowerCase(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Wayland's complaints (its runtime directory, say) belong in the line only where a Wayland
// display is asked for.
TEST_P(RefusedDisplay, ExitsWith1AndALineNamingIt) {
    const std::string display = refusingDisplay();
    ASSERT_FALSE(display.empty());
    GameProcess game(options(display));
    // A bound on a hang only: a slow name service may take long to give up on a host.
    ASSERT_EQ(game.waitExit(90s), 1);
    const std::string error = game.errorOutput();
    EXPECT_EQ(countLines(error), 1) << error;
    EXPECT_EQ(error.rfind("tarvokin: ", 0), 0u) << error;
    EXPECT_NE(error.find("display " + display + expectedCause()), std::string::npos) << error;
    const bool waylandSpeaks = lowerCase(error).find("xdg_runtime_dir") != std::string::npos;
    if (GetParam().session == Refusal::WAYLAND_TOO) {
        EXPECT_TRUE(waylandSpeaks) << error;
    } else {
        EXPECT_FALSE(waylandSpeaks) << error;
        EXPECT_EQ(lowerCase(error).find("wayland"), std::string::npos) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(Refusals, RefusedDisplay, testing::ValuesIn(REFUSALS),
                         [](const testing::TestParamInfo<Refusal>& info) {
                             return info.param.name;
                         });

using FocusFault = PlayWindowTest;

double framesPerSecond(long frames, std::chrono::steady_clock::duration span) {
    return static_cast<double>(frames) / std::chrono::duration<double>(span).count();
}

TEST_F(FocusFault, ThreeSecondsAwayHoldAStepThenItCatchesUp) {
    ASSERT_TRUE(startPlaying());
    const std::optional<Screenshot> rest = restingView();
    ASSERT_TRUE(rest);
    const Window other = client.createWindow("other");
    ASSERT_NE(other, 0u);
    const auto leftAt = std::chrono::steady_clock::now();
    long left = 0;
    ASSERT_TRUE(beginStepAndLeave(step, *rest, other, left)) << "the step does not begin";

    std::this_thread::sleep_until(leftAt + 3s);
    const std::optional<StillFrame> paused = readStillFrame(presents, client, window);
    ASSERT_TRUE(paused);
    EXPECT_LE(paused->presents, left + FRAMES_AFTER_LEAVING)
        << "frames while another window has the focus";
    expectStepUnderWay(*rest, paused->shot);

    client.focus(window);
    const auto back = std::chrono::steady_clock::now();
    const long framesBack = presents.count();
    std::this_thread::sleep_until(back + 250ms);
    const long burst = presents.count() - framesBack;
    // The catch-up is over within a second; then the pace is measured over three.
    std::this_thread::sleep_until(back + 2s);
    const long framesFrom = presents.count();
    const auto from = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(3s);
    const double pace =
        framesPerSecond(presents.count() - framesFrom, std::chrono::steady_clock::now() - from);
    std::printf(
        "back after 3 s without the focus: %ld frames in the first 250 ms (15 at the steady "
        "pace), then %.1f frames a second\n",
        burst, pace);
    // Bounds that a busy machine cannot break: neither a crawl nor a game that runs flat out
    // (hundreds of frames a second) after the catch-up. The limiter's own arithmetic is tested
    // under the test double.
    EXPECT_GE(pace, 30.0);
    EXPECT_LE(pace, 90.0);

    const std::optional<FloorMap> after = readMap();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->playerX, map.playerX + step.dx) << "the step did not go on";
    EXPECT_EQ(after->playerY, map.playerY + step.dy) << "the step did not go on";
}

// A hundred presses of the keys that the game reads, and of one that it does not, in turn.
std::vector<KeySym> hundredPresses() {
    static const KeySym KEYS[] = {XK_z, XK_x, XK_c, XK_Up, XK_Right, XK_Left, XK_Down, XK_q};
    std::vector<KeySym> presses;
    for (int i = 0; i < 100; ++i) {
        presses.push_back(KEYS[i % std::size(KEYS)]);
    }
    return presses;
}

using KeyBurst = PlayWindowTest;

TEST_F(KeyBurst, AHundredPressesWithinOneFrameLeaveTheGameRunning) {
    ASSERT_TRUE(startPlaying());
    client.tapKeysAtOnce(hundredPresses());
    EXPECT_TRUE(waitFrames(60, 20s)) << "no frames after the burst";
    ASSERT_TRUE(game->running()) << game->errorOutput();
    const Screenshot shot = client.screenshot(window);
    EXPECT_TRUE(showsTitle(shot) || showsPlayerSquare(shot)) << "neither the title nor the game";
    client.requestClose(window);
    EXPECT_EQ(game->waitExit(20s), 0);
}

class QuitAfterKeyBurst : public PlayWindowTest, public testing::WithParamInterface<Quit> {};

TEST_P(QuitAfterKeyBurst, IsNotLost) {
    ASSERT_TRUE(startPlaying());
    client.tapKeysAtOnce(hundredPresses());
    quit(GetParam());
    EXPECT_EQ(game->waitExit(20s), 0);
    EXPECT_EQ(game->errorOutput(), "");
}

INSTANTIATE_TEST_SUITE_P(Quits, QuitAfterKeyBurst, QUITS, quitTestName);

}  // namespace
