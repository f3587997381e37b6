/*
 * Starts the program as a forked child with a filtered environment and its standard output and
 * error in files, then follows it until its exit code is known. The constructor builds the
 * environment, the argument list and the file names before the fork, so the child does only system
 * calls before execve. The status field caches the exit code once the child is reaped. Once it is
 * set, running, signal, end, pause and resume send no further signal, and the destructor does
 * nothing.
 */
#include "xdriver/GameProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "xdriver/ChildWait.h"

extern char** environ;

namespace {

// Opens the file truncated and puts it in place of `target`; if the open fails, `target` keeps
// whatever the child inherited.
void redirect(int target, const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        dup2(fd, target);
        close(fd);
    }
}

// The environment for the program: ours, without what would point it at another display, a
// real session's lock directory or another video driver, plus `extra`, which replaces what we
// have of the same names.
std::vector<std::string> childEnvironment(
    const std::vector<std::pair<std::string, std::string>>& extra) {
    // Each name keeps its '=', so "DISPLAY=" drops only DISPLAY and not a longer name. An extra
    // ("FOO", "1") adds "FOO=", so an inherited FOO=0 is dropped and FOO=1 is appended.
    std::vector<std::string> dropped{
        "DISPLAY=", "WAYLAND_DISPLAY=", "XDG_RUNTIME_DIR=", "SDL_VIDEODRIVER=", "LSAN_OPTIONS="};
    for (const auto& [name, value] : extra) {
        dropped.push_back(name + "=");
    }
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        bool drop = false;
        for (const std::string& prefix : dropped) {
            drop = drop || std::strncmp(*entry, prefix.c_str(), prefix.size()) == 0;
        }
        if (!drop) {
            environment.emplace_back(*entry);
        }
    }
    for (const auto& [name, value] : extra) {
        environment.push_back(name + "=" + value);
    }
    return environment;
}

// The pointers point into the strings' own buffers, so `strings` must outlive the result and stay
// unchanged; the trailing null is the terminator execve expects.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& s : strings) {
        result.push_back(s.data());
    }
    result.push_back(nullptr);
    return result;
}

}  // namespace

// LSAN_OPTIONS is in the dropped list, so the value set here always replaces any inherited one.
GameProcess::GameProcess(const GameOptions& options) {
    std::vector<std::pair<std::string, std::string>> extra = options.extraEnvironment;
    if (!options.display.empty()) {
        extra.emplace_back("DISPLAY", options.display);
    }
    if (!options.runtimeDir.empty()) {
        extra.emplace_back("XDG_RUNTIME_DIR", options.runtimeDir);
    }
    // Leaks that LeakSanitizer finds inside the system's libraries are not the program's.
    extra.emplace_back("LSAN_OPTIONS",
                       std::string("suppressions=") + TARVOKIN_LSAN_SUPPRESSIONS +
                           ":print_suppressions=0:exitcode=" + std::to_string(LEAK_EXIT_CODE));
    // Everything the child needs is built before the clock starts.
    std::vector<std::string> environment = childEnvironment(extra);
    std::vector<char*> envp = pointers(environment);
    std::vector<std::string> arguments{options.program};
    std::vector<char*> argv = pointers(arguments);
    const std::string out = output.file("stdout");
    const std::string err = output.file("stderr");
    const pid_t parent = getpid();
    // Taken before the fork, so any time measured from it includes the program's whole start-up.
    started = std::chrono::steady_clock::now();
    child = fork();
    if (child == 0) {
        // Runs first, so a parent that died between the fork and here ends the child.
        dieWithParent(parent);
        redirect(STDOUT_FILENO, out);
        redirect(STDERR_FILENO, err);
        // Exit code 126 tells a failed chdir apart from the 127 of a failed execve; waitExit
        // reports both as they are.
        if (chdir(options.workDir.c_str()) != 0) {
            _exit(126);
        }
        // After chdir, the child keeps a working directory that no longer exists; rmdir removes
        // only an empty directory.
        if (options.removeWorkDir) {
            rmdir(options.workDir.c_str());
        }
        // execve does no PATH search, so `program` must be a path.
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
}

// No grace here: the child gets SIGKILL at once and is reaped for at most 5 s.
GameProcess::~GameProcess() {
    if (running()) {
        kill(child, SIGKILL);
        reapChild(child, 5000ms);
    }
}

bool GameProcess::running() {
    // A zero-timeout waitExit, which also reaps an exited child and caches its code.
    return child > 0 && !waitExit(0ms).has_value();
}

// Only the first successful reap sets `status`; later calls return it without touching the pid
// again.
std::optional<int> GameProcess::waitExit(Milliseconds timeout) {
    if (!status && child > 0) {
        if (const std::optional<int> done = reapChild(child, timeout)) {
            status = exitCodeOf(*done);
        }
    }
    return status;
}

void GameProcess::signal(int number) {
    if (running()) {
        kill(child, number);
    }
}

// A child that is already reaped is not signalled, and its cached code is returned.
std::optional<int> GameProcess::end(Milliseconds grace) {
    if (!status && child > 0) {
        if (const std::optional<int> done = endChild(child, grace)) {
            status = exitCodeOf(*done);
        }
    }
    return status;
}

bool GameProcess::pause() {
    if (!running()) {
        return false;
    }
    kill(child, SIGSTOP);
    bool stopped = false;
    // Looks without reaping, so that an exit is left for waitExit; a stop is then taken.
    waitUntil(
        [&] {
            siginfo_t info{};
            // WNOWAIT looks at the state without consuming it, so an exit stays reapable by
            // waitExit.
            if (waitid(P_PID, static_cast<id_t>(child), &info,
                       WSTOPPED | WEXITED | WNOHANG | WNOWAIT) != 0) {
                // An error means there is no such child to wait for, so the wait ends with
                // `stopped` false.
                return true;
            }
            // With WNOHANG and no change yet, waitid leaves the zeroed si_pid at 0, so the loop
            // polls again every 200 µs.
            if (info.si_pid != child) {
                return false;
            }
            if (info.si_code == CLD_STOPPED) {
                // Consumes the stop report so that it is not seen again by a later look.
                waitid(P_PID, static_cast<id_t>(child), &info, WSTOPPED | WNOHANG);
                stopped = true;
            }
            return true;
        },
        20s, 200us);
    return stopped;
}

void GameProcess::resume() {
    if (child > 0 && !status) {
        kill(child, SIGCONT);
    }
}
