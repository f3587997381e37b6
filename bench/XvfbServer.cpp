/*
 * Starts a private Xvfb and learns its display name through -displayfd: the child gets the write
 * end of a pipe, and the parent reads the number that Xvfb writes there once it accepts
 * connections. start stores ":N" in name, and stop, also run by the destructor, ends the child.
 */
#include "bench/XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "bench/ChildWait.h"

namespace {

// Xvfb writes its display number and a newline once it takes connections.
std::string readDisplayNumber(int fd, Milliseconds timeout) {
    std::string number;
    const TimePoint deadline = BenchClock::now() + timeout;
    // Each read takes whatever has arrived; the loop ends at the newline, while a timeout, end of
    // file or read error gives an empty string.
    while (number.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<Milliseconds>(deadline - BenchClock::now());
        pollfd ready{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            return {};
        }
        char chunk[16];
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got <= 0) {
            return {};
        }
        number.append(chunk, static_cast<std::size_t>(got));
    }
    return number.substr(0, number.find('\n'));
}

}  // namespace

XvfbServer::~XvfbServer() {
    stop();
}

bool XvfbServer::start(std::string& error) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    const std::string fd = std::to_string(fds[1]);
    const pid_t parent = getpid();
    pid = fork();
    if (pid == 0) {
        dieWithParent(parent);
        // pipe2 made both ends close on exec, so only the write end, whose flag is cleared here,
        // reaches Xvfb.
        fcntl(fds[1], F_SETFD, 0);  // the one descriptor Xvfb must inherit
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
               "tcp", static_cast<char*>(nullptr));
        // Reached only if exec failed; 127 is the shell's code for a command not found.
        _exit(127);
    }
    // The parent drops its write end so that, if Xvfb exits early, the read sees end of file
    // rather than waiting out the 10 s.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        error = std::string("fork: ") + std::strerror(errno);
        return false;
    }
    const std::string number = readDisplayNumber(fds[0], 10s);
    close(fds[0]);
    if (number.empty()) {
        error = "Xvfb did not start (is the package xvfb installed?)";
        stop();
        return false;
    }
    name = ":" + number;
    return true;
}

void XvfbServer::stop() {
    if (pid > 0) {
        endChild(pid, 5s);
        pid = -1;
    }
}
