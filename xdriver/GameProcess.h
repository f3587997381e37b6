#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "xdriver/TempDir.h"
#include "xdriver/Wait.h"

// How to start the program.
struct GameOptions {
    std::string program;
    std::string display;         // DISPLAY; empty leaves it unset
    std::string workDir;         // the working directory
    std::string runtimeDir;      // XDG_RUNTIME_DIR, where the single-copy lock goes
    bool removeWorkDir = false;  // remove the working directory once the child is in it
    // Set in the child's environment, in place of any inherited variable of the same name.
    std::vector<std::pair<std::string, std::string>> extraEnvironment;
};

// The exit code that LeakSanitizer gives a sanitizer build of the program that leaks, distinct
// from the program's own codes, so that a leak fails any test that expects an exit code.
constexpr int LEAK_EXIT_CODE = 23;

// The program as a child process, with its standard output and error captured. The child gets
// SIGKILL should this process die; the destructor kills a child that is still running.
class GameProcess {
  public:
    explicit GameProcess(const GameOptions& options);
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    pid_t pid() const { return child; }
    // Taken just before the fork.
    std::chrono::steady_clock::time_point startTime() const { return started; }
    bool running();
    // The exit code (0 to 255; 128 + n for a death by signal n), or none if the child is still
    // running after `timeout`.
    std::optional<int> waitExit(Milliseconds timeout);
    void signal(int number);
    // SIGTERM (which the program takes as closing its window), SIGKILL after `grace`; the exit
    // code, or none when it had to be killed.
    std::optional<int> end(Milliseconds grace = 5s);

    // SIGSTOP, and waits (at most 20 s) until the child has stopped: from then on it sends the
    // server nothing until resume(). False if it ends instead.
    bool pause();
    // SIGCONT.
    void resume();

    std::string errorOutput() const { return readFile(output.file("stderr")); }

  private:
    pid_t child = -1;
    std::chrono::steady_clock::time_point started;
    std::optional<int> status;
    TempDir output;
};
