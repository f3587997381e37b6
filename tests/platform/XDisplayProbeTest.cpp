#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <thread>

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

// Something other than an X server: it takes the connection, reads the client's first words and
// hangs up.
TEST(XDisplayProbe, APeerThatIsNoXServerIsNamedAsSuch) {
    HeldPort port;
    ASSERT_TRUE(port.held());
    ASSERT_EQ(listen(port.socketFd(), 8), 0);
    std::thread peer([&] {
        // A bound only on a hang: the probe connects twice, its own try and Xlib's.
        for (int connection = 0; connection < 2; ++connection) {
            pollfd incoming{port.socketFd(), POLLIN, 0};
            if (poll(&incoming, 1, 20000) != 1) {
                return;
            }
            const int fd = accept(port.socketFd(), nullptr, nullptr);
            pollfd words{fd, POLLIN, 0};
            poll(&words, 1, 20000);
            char said[64];
            [[maybe_unused]] const ssize_t got = read(fd, said, sizeof said);
            close(fd);
        }
    });
    const XDisplayProbe probe = probeXDisplay(port.display());
    peer.join();
    EXPECT_EQ(probe.outcome, XDisplayProbe::Outcome::Refused);
    EXPECT_EQ(probe.where, port.place());
    EXPECT_EQ(probe.cause, "something answers at " + port.place() +
                               ", but Xlib does not open an X display there");
}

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
