/*
 * Starts a private Xvfb as a child process and learns its display through -displayfd. The child
 * writes the chosen number to an inherited pipe, and the parent reads it before a deadline.
 * display() is empty until start succeeds. stop, which the destructor also runs, ends the child
 * once and resets pid.
 */
#include "xdriver/Xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "xdriver/ChildWait.h"

namespace {

// Xvfb writes its display number and a newline once it accepts connections.
std::string readDisplayNumber(int fd, Milliseconds timeout) {
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (number.find('\n') == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<Milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{fd, POLLIN, 0};
        // Each poll waits only for the time left before the deadline. Timeout, an error or end of
        // file gives an empty string, which start treats as failure.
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
    // Keeps what comes before the first newline. For example, "1\n" gives "1", and the display
    // becomes ":1".
    return number.substr(0, number.find('\n'));
}

void redirect(int target, const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        dup2(fd, target);
        close(fd);
    }
}

}  // namespace

Xvfb::~Xvfb() {
    stop();
}

bool Xvfb::start(std::string& error, const std::vector<std::string>& arguments) {
    int fds[2];
    // O_CLOEXEC keeps both ends of the pipe out of the exec, and the child clears the flag on the
    // write end only.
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
    std::vector<char*> argv;
    for (std::string& word : command) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const std::string log = logs.file("Xvfb.log");
    const pid_t parent = getpid();
    pid = fork();
    if (pid == 0) {
        dieWithParent(parent);
        fcntl(fds[1], F_SETFD, 0);  // the one descriptor Xvfb must inherit
        redirect(STDOUT_FILENO, log);
        redirect(STDERR_FILENO, log);
        execvp(argv[0], argv.data());
        // If execvp fails, _exit leaves without running the parent's atexit handlers or flushing
        // its copied buffers. 127 is the usual code for a command that was not found.
        _exit(127);
    }
    // The parent closes its own write end, so the read sees end of file if Xvfb exits without
    // writing.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        error = std::string("fork: ") + std::strerror(errno);
        return false;
    }
    const std::string number = readDisplayNumber(fds[0], 10s);
    close(fds[0]);
    if (number.empty()) {
        error = "Xvfb did not start (is the package xvfb installed?): " + readFile(log);
        stop();
        return false;
    }
    name = ":" + number;
    return true;
}

void Xvfb::stop() {
    if (pid > 0) {
        endChild(pid, 5000ms);
        pid = -1;
    }
}
