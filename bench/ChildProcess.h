#pragma once

#include <sys/types.h>

#include <string>

#include "bench/Timing.h"

// How to start a program under the benchmark's display.
struct ChildOptions {
    std::string program;
    std::string display;     // DISPLAY
    std::string workDir;     // working directory; its standard output and error go to files here
    std::string runtimeDir;  // XDG_RUNTIME_DIR, where the game keeps its single-copy lock
};

// A program run as a child: it dies with the driver, and the destructor ends it.
class ChildProcess {
  public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool start(const ChildOptions& options, std::string& error);
    // SIGTERM (which both programs take as closing the window), SIGKILL after 5 s. The exit
    // code, or -1 when it had to be killed or was never started.
    int end();
    bool running();

    // SIGSTOP and SIGCONT: a paused program costs nothing while the other one is measured.
    void pause();
    void resume();

    pid_t pid() const { return child; }
    // Taken just before the fork.
    TimePoint startTime() const { return started; }

  private:
    pid_t child = -1;
    TimePoint started{};
};
