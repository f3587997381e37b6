#include "platform/XDisplayProbe.h"

#include <X11/Xlib.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>

#include "platform/OneLine.h"
#include "platform/StderrCapture.h"

namespace {

using Clock = std::chrono::steady_clock;

// A server that has not answered by then is not going to: Xlib itself waits minutes on a host
// that drops the connection, and a failed start should not wait that long twice.
constexpr auto ANSWER_TIME = std::chrono::seconds(3);
// Longer display numbers are not taken as numbers here, although xcb would wrap them into an int;
// no display has one.
constexpr std::size_t MOST_DIGITS = 9;

bool isNumber(const std::string& text) {
    return !text.empty() && text.size() <= MOST_DIGITS &&
           text.find_first_not_of("0123456789") == std::string::npos;
}

bool isTcpProtocol(const std::string& protocol) {
    return protocol == "tcp" || protocol == "inet" || protocol == "inet6";
}

// How one connect ended: 0 once connected, else its errno.
struct Connect {
    int error = 0;
    bool timedOut = false;
};

Connect awaitConnect(int fd, Clock::time_point deadline) {
    pollfd ready{fd, POLLOUT, 0};
    for (;;) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            return {ETIMEDOUT, true};
        }
        const int got = poll(&ready, 1, static_cast<int>(left));
        if (got > 0) {
            break;
        }
        if (got < 0 && errno != EINTR) {
            return {errno, false};
        }
    }
    int error = 0;
    socklen_t size = sizeof error;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) {
        error = errno;
    }
    return {error, false};
}

// Never blocks past `deadline`; the socket is closed again, as Xlib makes its own connection.
Connect connectTo(int family, const sockaddr* address, socklen_t length,
                  Clock::time_point deadline) {
    const int fd = socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return {errno, false};
    }
    Connect result;
    if (connect(fd, address, length) != 0) {
        result.error = errno;
        if (result.error == EINPROGRESS || result.error == EINTR) {
            result = awaitConnect(fd, deadline);
        }
    }
    close(fd);
    return result;
}

Connect connectUnix(const std::string& path, bool abstract) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An abstract socket's name has a zero byte before it in place of one after it.
    const std::size_t start = abstract ? 1 : 0;
    if (path.size() + 1 > sizeof address.sun_path) {
        return {ENAMETOOLONG, false};
    }
    std::memcpy(address.sun_path + start, path.data(), path.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    return connectTo(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length,
                     Clock::now() + ANSWER_TIME);
}

// As xcb tries it: the abstract socket, then the file, unless the abstract one exists and fails
// for another reason.
Connect connectLocal(const std::string& path) {
    const Connect abstract = connectUnix(path, true);
    if (abstract.error == 0 || (abstract.error != ENOENT && abstract.error != ECONNREFUSED)) {
        return abstract;
    }
    return connectUnix(path, false);
}

struct TcpConnect {
    Connect last;
    int lookup = 0;  // getaddrinfo's error
    int lookupErrno = 0;
};

// Each address of the host in turn, as xcb goes through them, until one connects.
TcpConnect connectTcp(const XDisplayAddress& address) {
    addrinfo hints{};
    hints.ai_flags = AI_NUMERICSERV | (address.ipv6Literal ? AI_NUMERICHOST : 0);
    hints.ai_family = address.ipv6Literal ? AF_INET6 : AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    TcpConnect result;
    result.lookup =
        getaddrinfo(address.host.c_str(), std::to_string(address.port).c_str(), &hints, &found);
    if (result.lookup != 0) {
        result.lookupErrno = errno;
        return result;
    }
    const Clock::time_point deadline = Clock::now() + ANSWER_TIME;
    result.last = {EADDRNOTAVAIL, false};
    for (const addrinfo* at = found; at != nullptr; at = at->ai_next) {
        result.last = connectTo(at->ai_family, at->ai_addr, at->ai_addrlen, deadline);
        if (result.last.error == 0) {
            break;
        }
    }
    freeaddrinfo(found);
    return result;
}

std::string tcpPlace(const XDisplayAddress& address) {
    return address.host + " port " + std::to_string(address.port);
}

XDisplayProbe unreachable(const std::string& cause) {
    return {XDisplayProbe::Outcome::Unreachable, cause, "", ""};
}

XDisplayProbe noServerAt(const std::string& where, const Connect& tried) {
    const std::string why = tried.timedOut
                                ? "no answer within " + std::to_string(ANSWER_TIME.count()) + " s"
                                : std::strerror(tried.error);
    return unreachable("no X server answers at " + where + " (" + why + ")");
}

// A connection of the probe's own, held while Xlib tries. A server that resets when its last
// client leaves (Xvfb and Xorg do, unless told not to) closes unanswered the connections it has
// just accepted, so Xlib's failed try must not leave it without clients. Its setup also gives
// the number of screens, which Xlib does not say when it fails.
class HeldConnection {
  public:
    explicit HeldConnection(const std::string& name) {
        // The failed start's own connection was most likely the server's last client: one that
        // the server closes without a word may have been taken by the reset that began, and the
        // next is accepted after it.
        for (int tries = 1;; ++tries) {
            // A refusal is in the server's words, which Xlib writes again.
            StderrCapture refusal;
            connection = xcb_connect(name.c_str(), nullptr);
            const bool said = !refusal.release().empty();
            if (tries == 2 || said || xcb_connection_has_error(connection) != XCB_CONN_ERROR) {
                return;
            }
            xcb_disconnect(connection);
        }
    }
    ~HeldConnection() { xcb_disconnect(connection); }
    HeldConnection(const HeldConnection&) = delete;
    HeldConnection& operator=(const HeldConnection&) = delete;

    // 0 where the server did not let it in.
    int screens() const {
        return xcb_connection_has_error(connection) != 0
                   ? 0
                   : xcb_setup_roots_length(xcb_get_setup(connection));
    }

  private:
    xcb_connection_t* connection = nullptr;
};

// Something answers at `where`: Xlib's own word on what happens next.
XDisplayProbe openWithXlib(const std::string& name, const XDisplayAddress& address,
                           const std::string& where) {
    XDisplayProbe probe{XDisplayProbe::Outcome::Refused, "", where, ""};
    const HeldConnection held(name);
    Display* display = nullptr;
    int error = 0;
    {
        StderrCapture xlib;
        errno = 0;
        display = XOpenDisplay(name.c_str());
        error = errno;
        probe.xlibSaid = xlib.release();
    }
    if (display != nullptr) {
        XCloseDisplay(display);
        probe.outcome = XDisplayProbe::Outcome::Opens;
        return probe;
    }
    // A server's refusal comes as its own words ("Authorization required, ...").
    probe.cause = onOneLine(probe.xlibSaid);
    if (!probe.cause.empty()) {
        return probe;
    }
    if (error == ENOMEM) {
        probe.outcome = XDisplayProbe::Outcome::OutOfMemory;
        return probe;
    }
    // Xlib fails without a word on a screen that the server does not have.
    if (address.screen > 0) {
        const int screens = held.screens();
        if (screens > 0 && address.screen >= screens) {
            const std::string screensThere =
                screens == 1 ? "its only screen is 0"
                             : "its screens are 0 to " + std::to_string(screens - 1);
            probe.cause = "the X server at " + where + " has no screen " +
                          std::to_string(address.screen) + " (" + screensThere + ")";
            return probe;
        }
    }
    probe.cause = "something answers at " + where + ", but Xlib does not open an X display there";
    return probe;
}

}  // namespace

XDisplayAddress parseXDisplay(const std::string& name) {
    XDisplayAddress address;
    const std::size_t slash = name.rfind('/');
    const std::string protocol = slash == std::string::npos ? "" : name.substr(0, slash);
    const std::string rest = slash == std::string::npos ? name : name.substr(slash + 1);
    const std::size_t colon = rest.rfind(':');
    if (colon == std::string::npos) {
        return address;
    }
    const std::size_t dot = rest.find('.', colon);
    const std::string number = rest.substr(colon + 1, dot - (colon + 1));
    const std::string screen = dot == std::string::npos ? "0" : rest.substr(dot + 1);
    if (!isNumber(number) || !isNumber(screen)) {
        return address;
    }
    if (!protocol.empty() && protocol != "unix" && !isTcpProtocol(protocol)) {
        address.kind = XDisplayAddress::Kind::UnknownProtocol;
        address.protocol = protocol;
        return address;
    }
    const unsigned long display = std::stoul(number);
    address.screen = std::stoi(screen);
    std::string host = rest.substr(0, colon);
    const bool local =
        protocol == "unix" || (!isTcpProtocol(protocol) && (host.empty() || host == "unix"));
    if (local) {
        address.kind = XDisplayAddress::Kind::LocalSocket;
        address.socket = "/tmp/.X11-unix/X" + std::to_string(display);
        address.thenTcp = protocol.empty() && host.empty();
    } else {
        address.kind = XDisplayAddress::Kind::Tcp;
    }
    if (!local || address.thenTcp) {
        // In 16 bits, as xcb adds it.
        address.port = static_cast<unsigned short>(X_TCP_PORT + display);
        if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
            host = host.substr(1, host.size() - 2);
            address.ipv6Literal = true;
        }
        address.host = host.empty() ? "localhost" : host;
    }
    return address;
}

XDisplayProbe probeXDisplay(const std::string& name) {
    const XDisplayAddress address = parseXDisplay(name);
    switch (address.kind) {
        case XDisplayAddress::Kind::NotADisplayName:
            return unreachable("it is not an X display name of the form [host]:number[.screen]");
        case XDisplayAddress::Kind::UnknownProtocol:
            return unreachable("Xlib connects by tcp, inet, inet6 or unix, not by " +
                               address.protocol);
        case XDisplayAddress::Kind::LocalSocket: {
            const Connect local = connectLocal(address.socket);
            if (local.error == 0) {
                return openWithXlib(name, address, address.socket);
            }
            // A local socket does not wait for a connection: a full queue refuses it at once.
            if (local.error == EAGAIN) {
                return unreachable("the X server at " + address.socket +
                                   " takes no more connections now (" + std::strerror(EAGAIN) +
                                   ")");
            }
            if (address.thenTcp) {
                const TcpConnect tcp = connectTcp(address);
                if (tcp.lookup == 0 && tcp.last.error == 0) {
                    return openWithXlib(name, address, tcpPlace(address));
                }
            }
            // The socket is where a local server would be; TCP on localhost is the rare case.
            return noServerAt(address.socket, local);
        }
        case XDisplayAddress::Kind::Tcp:
            break;
    }
    const TcpConnect tcp = connectTcp(address);
    if (tcp.lookup == EAI_MEMORY) {
        return {XDisplayProbe::Outcome::OutOfMemory, "", "", ""};
    }
    if (tcp.lookup != 0) {
        return unreachable(
            "the host name " + address.host + " cannot be resolved (" +
            (tcp.lookup == EAI_SYSTEM ? std::strerror(tcp.lookupErrno) : gai_strerror(tcp.lookup)) +
            ")");
    }
    if (tcp.last.error != 0) {
        return noServerAt(tcpPlace(address), tcp.last);
    }
    return openWithXlib(name, address, tcpPlace(address));
}
