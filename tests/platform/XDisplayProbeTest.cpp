#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/XDisplayProbe.h"

namespace {

using Kind = XDisplayAddress::Kind;

struct NameCase {
    const char* name;
    XDisplayAddress address;
};

void PrintTo(const NameCase& c, std::ostream* out) {
    *out << '"' << c.name << '"';
}

class ParseXDisplay : public testing::TestWithParam<NameCase> {};

TEST_P(ParseXDisplay, FindsWhereXlibConnects) {
    const XDisplayAddress found = parseXDisplay(GetParam().name);
    const XDisplayAddress& expected = GetParam().address;
    EXPECT_EQ(found.kind, expected.kind);
    EXPECT_EQ(found.socket, expected.socket);
    EXPECT_EQ(found.thenTcp, expected.thenTcp);
    EXPECT_EQ(found.host, expected.host);
    EXPECT_EQ(found.ipv6Literal, expected.ipv6Literal);
    EXPECT_EQ(found.port, expected.port);
    EXPECT_EQ(found.screen, expected.screen);
    EXPECT_EQ(found.protocol, expected.protocol);
}

XDisplayAddress local(const char* socket, int screen = 0) {
    return {.kind = Kind::LocalSocket, .socket = socket, .screen = screen};
}

// Neither host nor protocol: the socket, then TCP on localhost.
XDisplayAddress localThenTcp(const char* socket, int port, int screen = 0) {
    return {.kind = Kind::LocalSocket,
            .socket = socket,
            .thenTcp = true,
            .host = "localhost",
            .port = port,
            .screen = screen};
}

XDisplayAddress tcp(const char* host, int port, int screen = 0, bool ipv6Literal = false) {
    return {.kind = Kind::Tcp,
            .host = host,
            .ipv6Literal = ipv6Literal,
            .port = port,
            .screen = screen};
}

const XDisplayAddress NOT_A_NAME{};

INSTANTIATE_TEST_SUITE_P(
    Names, ParseXDisplay,
    testing::Values(NameCase{":0", localThenTcp("/tmp/.X11-unix/X0", 6000)},
                    NameCase{":97.1", localThenTcp("/tmp/.X11-unix/X97", 6097, 1)},
                    NameCase{":007", localThenTcp("/tmp/.X11-unix/X7", 6007)},
                    NameCase{"unix:10.2", local("/tmp/.X11-unix/X10", 2)},
                    NameCase{"unix/:3", local("/tmp/.X11-unix/X3")},
                    NameCase{"unix/otherhost:3", local("/tmp/.X11-unix/X3")},
                    NameCase{"localhost:10.0", tcp("localhost", 6010)},
                    NameCase{"nosuchhost.invalid:0.5", tcp("nosuchhost.invalid", 6000, 5)},
                    NameCase{"tcp/:2", tcp("localhost", 6002)},
                    NameCase{"inet/192.0.2.1:1", tcp("192.0.2.1", 6001)},
                    NameCase{"inet6/[::1]:1", tcp("::1", 6001, 0, true)},
                    NameCase{"[fd00::2]:12", tcp("fd00::2", 6012, 0, true)},
                    // The last colon ends the host.
                    NameCase{"::1:4", tcp("::1", 6004)},
                    NameCase{"decnet/host:0",
                             {.kind = Kind::UnknownProtocol, .protocol = "decnet"}},
                    NameCase{"", NOT_A_NAME}, NameCase{"localhost", NOT_A_NAME},
                    NameCase{":", NOT_A_NAME}, NameCase{":x", NOT_A_NAME},
                    NameCase{":-1", NOT_A_NAME}, NameCase{":0.", NOT_A_NAME},
                    NameCase{":0.x", NOT_A_NAME}, NameCase{"host:0.1.2", NOT_A_NAME},
                    NameCase{":1234567890", NOT_A_NAME},
                    // Xlib reads no path of a socket as a display.
                    NameCase{"/tmp/.X11-unix/X0", NOT_A_NAME}));

// A TCP port on 127.0.0.1 at 6000 + a display number, bound by this test so that no one else
// has it. Without listen() every connection to it is refused.
class HeldPort {
  public:
    HeldPort() {
        for (int display = 7000; display < 8000 && fd < 0; ++display) {
            fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<std::uint16_t>(6000 + display));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
                number = display;
            } else {
                close(fd);
                fd = -1;
            }
        }
    }
    ~HeldPort() {
        if (fd >= 0) {
            close(fd);
        }
    }
    HeldPort(const HeldPort&) = delete;
    HeldPort& operator=(const HeldPort&) = delete;

    bool held() const { return fd >= 0; }
    int socketFd() const { return fd; }
    std::string display() const { return "127.0.0.1:" + std::to_string(number); }
    std::string place() const { return "127.0.0.1 port " + std::to_string(6000 + number); }

  private:
    int fd = -1;
    int number = 0;
};

// A client's connection that waits in a listening socket's queue, never accepted.
int waitingClient(const HeldPort& port, bool wait) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    getsockname(port.socketFd(), reinterpret_cast<sockaddr*>(&address), &size);
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (wait ? 0 : SOCK_NONBLOCK), 0);
    connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    return fd;
}

TEST(XDisplayProbe, APortThatRefusesHasNoXServer) {
    HeldPort port;
    ASSERT_TRUE(port.held());
    const XDisplayProbe probe = probeXDisplay(port.display());
    EXPECT_EQ(probe.outcome, XDisplayProbe::Outcome::Unreachable);
    EXPECT_EQ(probe.cause,
              "no X server answers at " + port.place() + " (" + std::strerror(ECONNREFUSED) + ")");
}

// A listener whose queue is full drops new connections unanswered, as a host behind a firewall
// that drops them does: the probe gives up instead of waiting as long as the kernel would.
TEST(XDisplayProbe, APortThatNeverAnswersIsGivenUpOn) {
    HeldPort port;
    ASSERT_TRUE(port.held());
    ASSERT_EQ(listen(port.socketFd(), 0), 0);
    const int queued = waitingClient(port, true);
    const int overflowing = waitingClient(port, false);
    const XDisplayProbe probe = probeXDisplay(port.display());
    close(queued);
    close(overflowing);
    EXPECT_EQ(probe.outcome, XDisplayProbe::Outcome::Unreachable);
    EXPECT_EQ(probe.cause, "no X server answers at " + port.place() + " (no answer within 3 s)");
}

// Tells a serving thread to stop.
class StopSignal {
  public:
    StopSignal() : event(eventfd(0, EFD_CLOEXEC)) {}
    ~StopSignal() { close(event); }
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    int fd() const { return event; }
    void raise() { eventfd_write(event, 1); }

  private:
    int event;
};

// Waits for a connection at `listener`, or for `stop`; a bound on a hang only.
bool awaitConnection(int listener, const StopSignal& stop) {
    pollfd ready[] = {{listener, POLLIN, 0}, {stop.fd(), POLLIN, 0}};
    return poll(ready, 2, 20000) > 0 && ready[1].revents == 0;
}

// Something other than an X server: it takes each connection, reads the client's first words and
// hangs up.
TEST(XDisplayProbe, APeerThatIsNoXServerIsNamedAsSuch) {
    HeldPort port;
    ASSERT_TRUE(port.held());
    ASSERT_EQ(listen(port.socketFd(), 8), 0);
    StopSignal done;
    std::thread peer([&] {
        while (awaitConnection(port.socketFd(), done)) {
            const int fd = accept4(port.socketFd(), nullptr, nullptr, SOCK_CLOEXEC);
            pollfd words{fd, POLLIN, 0};
            poll(&words, 1, 20000);
            char said[64];
            [[maybe_unused]] const ssize_t got = read(fd, said, sizeof said);
            close(fd);
        }
    });
    const XDisplayProbe probe = probeXDisplay(port.display());
    done.raise();
    peer.join();
    EXPECT_EQ(probe.outcome, XDisplayProbe::Outcome::Refused);
    EXPECT_EQ(probe.where, port.place());
    EXPECT_EQ(probe.cause, "something answers at " + port.place() +
                               ", but Xlib does not open an X display there");
}

bool readAll(int fd, char* to, std::size_t size) {
    for (std::size_t at = 0; at < size;) {
        const ssize_t got = read(fd, to + at, size - at);
        if (got <= 0) {
            return false;
        }
        at += static_cast<std::size_t>(got);
    }
    return true;
}

// The words of the X protocol in the byte order that a client asks for.
class XWords {
  public:
    explicit XWords(bool bigEndian) : big(bigEndian) {}

    void u8(unsigned value) { bytes.push_back(static_cast<char>(value & 0xFF)); }
    void u16(unsigned value) { number(value, 2); }
    void u32(std::uint32_t value) { number(value, 4); }
    void text(const std::string& words) {
        bytes += words;
        bytes.resize((bytes.size() + 3) / 4 * 4, '\0');
    }
    const std::string& all() const { return bytes; }

  private:
    void number(std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            const int shift = 8 * (big ? size - 1 - i : i);
            u8((value >> shift) & 0xFF);
        }
    }

    bool big;
    std::string bytes;
};

// A server's acceptance of a client: `screens` screens of 1024x768, 24 bits deep, each with one
// TrueColor visual.
std::string setupReply(int screens, bool bigEndian) {
    XWords body(bigEndian);
    const std::string vendor = "Tarvokin test server";
    body.u32(1);           // release
    body.u32(0x00200000);  // the client's resource ids
    body.u32(0x001FFFFF);
    body.u32(0);  // motion buffer
    body.u16(static_cast<unsigned>(vendor.size()));
    body.u16(0xFFFF);  // longest request
    body.u8(static_cast<unsigned>(screens));
    body.u8(1);                  // pixmap formats
    body.u8(bigEndian ? 1 : 0);  // image byte order
    body.u8(bigEndian ? 1 : 0);  // bitmap bit order
    body.u8(32);                 // bitmap scanline unit
    body.u8(32);                 // bitmap scanline pad
    body.u8(8);                  // keycodes
    body.u8(255);
    body.u32(0);
    body.text(vendor);
    body.u8(24);  // the pixmap format: depth, bits a pixel, scanline pad
    body.u8(32);
    body.u8(32);
    body.text(std::string(5, '\0'));
    for (int screen = 0; screen < screens; ++screen) {
        const std::uint32_t root = 0x100 + 0x10 * static_cast<std::uint32_t>(screen);
        const std::uint32_t visual = root + 1;
        body.u32(root);
        body.u32(root + 2);  // default colormap
        body.u32(0xFFFFFF);  // white
        body.u32(0);         // black
        body.u32(0);         // event masks
        body.u16(1024);
        body.u16(768);
        body.u16(271);  // millimetres
        body.u16(203);
        body.u16(1);  // installed colormaps
        body.u16(1);
        body.u32(visual);
        body.u8(0);  // backing stores
        body.u8(0);  // save unders
        body.u8(24);
        body.u8(1);  // depths
        body.u8(24);
        body.u8(0);
        body.u16(1);  // visuals
        body.u32(0);
        body.u32(visual);
        body.u8(4);  // TrueColor
        body.u8(8);  // bits a primary
        body.u16(256);
        body.u32(0xFF0000);
        body.u32(0x00FF00);
        body.u32(0x0000FF);
        body.u32(0);
    }
    XWords reply(bigEndian);
    reply.u8(1);  // success
    reply.u8(0);
    reply.u16(11);  // protocol 11.0
    reply.u16(0);
    reply.u16(static_cast<unsigned>(body.all().size() / 4));
    return reply.all() + body.all();
}

// A number of two bytes in a client's byte order.
unsigned twoBytes(const unsigned char* at, bool bigEndian) {
    return bigEndian ? at[0] << 8 | at[1] : at[1] << 8 | at[0];
}

bool writeAll(int fd, const std::string& bytes) {
    return write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

// An X client that the server has let in.
struct XClientAt {
    int fd;
    bool bigEndian;
    unsigned sequence = 0;
};

// Reads a client's setup request and lets it in.
bool admit(XClientAt& client, int screens) {
    unsigned char request[12];
    if (!readAll(client.fd, reinterpret_cast<char*>(request), sizeof request)) {
        return false;
    }
    client.bigEndian = request[0] == 'B';
    const auto padded = [](unsigned size) { return static_cast<std::size_t>((size + 3) / 4 * 4); };
    std::string authorization(padded(twoBytes(request + 6, client.bigEndian)) +
                                  padded(twoBytes(request + 8, client.bigEndian)),
                              '\0');
    return readAll(client.fd, authorization.data(), authorization.size()) &&
           writeAll(client.fd, setupReply(screens, client.bigEndian));
}

// Answers a request as a server with no extensions and nothing on its screens does: the
// requests that Xlib makes as it opens and closes a display get a reply of zeros (no such
// extension, no such property, no focus). False once the client has left.
bool answer(XClientAt& client) {
    constexpr unsigned GET_PROPERTY = 20;
    constexpr unsigned GET_INPUT_FOCUS = 43;
    constexpr unsigned QUERY_EXTENSION = 98;
    unsigned char header[4];
    if (!readAll(client.fd, reinterpret_cast<char*>(header), sizeof header)) {
        return false;
    }
    // Without BIG-REQUESTS a request's length is in its header, in words of four bytes.
    const unsigned words = twoBytes(header + 2, client.bigEndian);
    std::string rest(words > 0 ? 4 * words - sizeof header : 0, '\0');
    if (!readAll(client.fd, rest.data(), rest.size())) {
        return false;
    }
    ++client.sequence;
    if (header[0] != GET_PROPERTY && header[0] != GET_INPUT_FOCUS && header[0] != QUERY_EXTENSION) {
        return true;
    }
    XWords reply(client.bigEndian);
    reply.u8(1);
    reply.u8(0);
    reply.u16(client.sequence & 0xFFFF);
    reply.text(std::string(28, '\0'));
    return writeAll(client.fd, reply.all());
}

bool readable(int fd) {
    pollfd ready{fd, POLLIN, 0};
    return poll(&ready, 1, 0) == 1;
}

// An X server of the test's own at a local socket (the abstract one, which xcb tries first) that
// resets as Xvfb and Xorg do when its last client leaves: the reset closes, unanswered, a
// connection that came meanwhile. Here it takes the next client that sends its setup, the worst
// timing that a real server gives. A client that has closed its end before the next one connects
// has left by then: a local socket's peer sees the close at once.
class ResettingServer {
  public:
    ResettingServer(int screens, bool lastClientJustLeft)
        : screens(screens), resetting(lastClientJustLeft) {
        for (int display = 7000; display < 8000 && listener < 0; ++display) {
            listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const std::string path = socketOf(display);
            path.copy(address.sun_path + 1, path.size());
            const auto size =
                static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
            if (bind(listener, reinterpret_cast<const sockaddr*>(&address), size) == 0 &&
                listen(listener, 8) == 0) {
                number = display;
            } else {
                close(listener);
                listener = -1;
            }
        }
        if (listener >= 0) {
            server = std::thread([this] { serve(); });
        }
    }
    ~ResettingServer() {
        stop.raise();
        if (server.joinable()) {
            server.join();
        }
        if (listener >= 0) {
            close(listener);
        }
    }
    ResettingServer(const ResettingServer&) = delete;
    ResettingServer& operator=(const ResettingServer&) = delete;

    bool listening() const { return listener >= 0; }
    std::string display(int screen) const {
        return ":" + std::to_string(number) + "." + std::to_string(screen);
    }
    std::string socket() const { return socketOf(number); }

  private:
    static std::string socketOf(int display) {
        return "/tmp/.X11-unix/X" + std::to_string(display);
    }

    void serve() {
        std::vector<int> waiting;  // accepted, no word from them yet
        while (true) {
            std::vector<pollfd> ready{{stop.fd(), POLLIN, 0}, {listener, POLLIN, 0}};
            for (const int fd : waiting) {
                ready.push_back({fd, POLLIN, 0});
            }
            const std::size_t firstClient = ready.size();
            for (const XClientAt& client : clients) {
                ready.push_back({client.fd, POLLIN, 0});
            }
            // A bound on a hang only.
            if (poll(ready.data(), ready.size(), 20000) <= 0 || ready[0].revents != 0) {
                break;
            }
            if (ready[1].revents != 0) {
                waiting.push_back(accept4(listener, nullptr, nullptr, SOCK_CLOEXEC));
            }
            for (std::size_t i = 2; i < firstClient; ++i) {
                if (ready[i].revents != 0) {
                    std::erase(waiting, ready[i].fd);
                    take(ready[i].fd);
                }
            }
            answerClients();
        }
        for (const int fd : waiting) {
            close(fd);
        }
        for (const XClientAt& client : clients) {
            close(client.fd);
        }
    }

    void take(int fd) {
        char first = 0;
        // One that goes without a word, as the probe's own first try does, is no client.
        if (recv(fd, &first, 1, MSG_PEEK) <= 0) {
            close(fd);
            return;
        }
        answerClients();
        if (resetting && clients.empty()) {
            resetting = false;
            close(fd);  // its setup unread
            return;
        }
        XClientAt client{fd, false};
        if (admit(client, screens)) {
            clients.push_back(client);
        } else {
            close(fd);
        }
    }

    // Answers what the clients have asked, and sees who has left.
    void answerClients() {
        const std::size_t before = clients.size();
        std::erase_if(clients, [](XClientAt& client) {
            while (readable(client.fd)) {
                if (!answer(client)) {
                    close(client.fd);
                    return true;
                }
            }
            return false;
        });
        if (before > 0 && clients.empty()) {
            resetting = true;
        }
    }

    const int screens;
    bool resetting;
    int listener = -1;
    int number = 0;
    std::vector<XClientAt> clients;
    StopSignal stop;
    std::thread server;
};

struct ResetCase {
    const char* name;
    int screens;
    int asked;
    // The failed start's own connection has just left as the probe begins.
    bool lastClientJustLeft;
    // What the line says of the screens there where the screen asked is not one; null where
    // Xlib opens it.
    const char* screensThere;
};

void PrintTo(const ResetCase& c, std::ostream* out) {
    *out << c.name;
}

class ServerThatResets : public testing::TestWithParam<ResetCase> {};

TEST_P(ServerThatResets, OpensOrLacksTheScreenAsked) {
    const ResetCase& c = GetParam();
    ResettingServer server(c.screens, c.lastClientJustLeft);
    ASSERT_TRUE(server.listening());
    const XDisplayProbe probe = probeXDisplay(server.display(c.asked));
    EXPECT_EQ(probe.where, server.socket());
    EXPECT_EQ(probe.xlibSaid, "");
    if (c.screensThere == nullptr) {
        EXPECT_EQ(probe.outcome, XDisplayProbe::Outcome::Opens) << probe.cause;
        return;
    }
    EXPECT_EQ(probe.outcome, XDisplayProbe::Outcome::Refused);
    EXPECT_EQ(probe.cause, "the X server at " + server.socket() + " has no screen " +
                               std::to_string(c.asked) + " (" + c.screensThere + ")");
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ServerThatResets,
    testing::Values(ResetCase{"XlibsIsItsLastClient", 1, 5, false, "its only screen is 0"},
                    ResetCase{"AClientHasJustLeft", 1, 5, true, "its only screen is 0"},
                    ResetCase{"ThreeScreens", 3, 3, false, "its screens are 0 to 2"},
                    ResetCase{"OneThatItHas", 3, 2, false, nullptr},
                    ResetCase{"OneThatItHasAfterAClientLeft", 1, 0, true, nullptr}),
    [](const testing::TestParamInfo<ResetCase>& info) { return info.param.name; });

struct LeadsNowhere {
    const char* name;
    const char* cause;
};

void PrintTo(const LeadsNowhere& c, std::ostream* out) {
    *out << '"' << c.name << '"';
}

class NameLeadingNowhere : public testing::TestWithParam<LeadsNowhere> {};

TEST_P(NameLeadingNowhere, SaysWhy) {
    const XDisplayProbe probe = probeXDisplay(GetParam().name);
    EXPECT_EQ(probe.outcome, XDisplayProbe::Outcome::Unreachable);
    EXPECT_EQ(probe.cause.rfind(GetParam().cause, 0), 0u) << probe.cause;
}

INSTANTIATE_TEST_SUITE_P(
    Names, NameLeadingNowhere,
    testing::Values(
        LeadsNowhere{"localhost", "it is not an X display name of the form [host]:number[.screen]"},
        LeadsNowhere{"decnet/host:0", "Xlib connects by tcp, inet, inet6 or unix, not by decnet"},
        // The resolver's reason depends on the machine's name service.
        LeadsNowhere{"nosuchhost.invalid:0",
                     "the host name nosuchhost.invalid cannot be resolved ("}));

}  // namespace
