#pragma once

#include <string>

// Where SDL's X11 driver cannot start, the program connects to the X display once more to find
// out why, since Xlib says nothing when no server answers: no socket, a port that refuses, a
// host name that does not resolve, or a server that turns the program away (in Xlib's words).

// Where an X client connects for a display name, read as Xlib (through xcb) reads it:
// [protocol/][host]:number[.screen].
struct XDisplayAddress {
    enum class Kind { LocalSocket, Tcp, NotADisplayName, UnknownProtocol };
    Kind kind = Kind::NotADisplayName;
    // LocalSocket: its path, tried first as an abstract socket of that name.
    std::string socket{};
    // LocalSocket: with neither host nor protocol named, xcb goes on to TCP on localhost.
    bool thenTcp = false;
    // Tcp, and the TCP that may follow a local socket: the host as named ("localhost" for none),
    // without the brackets of an IPv6 address, which only such an address may have.
    std::string host{};
    bool ipv6Literal = false;
    int port = 0;  // 6000 + the display number
    int screen = 0;
    std::string protocol{};  // UnknownProtocol: the one named
};

XDisplayAddress parseXDisplay(const std::string& name);

// What one more try at the X display `name` (DISPLAY) found.
struct XDisplayProbe {
    enum class Outcome {
        Unreachable,  // no X server answers there, or the name leads nowhere
        Refused,      // something answers, but Xlib does not open the display
        Opens,        // Xlib opens it now
        OutOfMemory,  // Xlib ran out of memory, or the name lookup did
    };
    Outcome outcome = Outcome::Unreachable;
    // Unreachable, Refused: why, on one line, e.g. "no X server answers at /tmp/.X11-unix/X97
    // (No such file or directory)".
    std::string cause;
    // Where it connected (Refused, Opens): "/tmp/.X11-unix/X0", "localhost port 6010".
    std::string where;
    // What Xlib wrote to the standard error while it tried, as it wrote it.
    std::string xlibSaid;
};

// Only for a start that has failed. A connection gets a few seconds (TCP: all of a host's
// addresses together); the name lookup, and Xlib's opening and the probe's own X connection
// once a socket has connected, are bounded only by the resolver and the server.
XDisplayProbe probeXDisplay(const std::string& name);
