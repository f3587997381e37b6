#pragma once

#include <sys/types.h>

#include <string>

// A private Xvfb (no window manager) on the first free display number, ended by the destructor.
class XvfbServer {
  public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Starts the server and waits (at most 10 s) until it names its display.
    bool start(std::string& error);
    // SIGTERM, then SIGKILL if it has not gone within 5 s.
    void stop();

    const std::string& display() const { return name; }

  private:
    pid_t pid = -1;
    std::string name;
};
