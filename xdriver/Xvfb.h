#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "xdriver/TempDir.h"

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
