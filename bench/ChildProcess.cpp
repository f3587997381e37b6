/*
 * Starts a program with fork and execve, giving it its own working directory, output files, and an
 * environment pointed at the benchmark's display and runtime directory. Ending it goes through
 * endChild. Everything the child needs is allocated before the fork, so the child itself only
 * calls dieWithParent, open, dup2, chdir and execve. The pid is -1 until start and is set back to
 * -1 by end, so end, pause and resume do nothing when the process was not started or has already
 * ended.
 */
#include "bench/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "bench/ChildWait.h"

extern char** environ;

namespace {

// Ours, without what would point the program at another display, lock directory or driver.
std::vector<std::string> childEnvironment(const ChildOptions& options) {
    // Each prefix includes its '=', so a variable whose name merely begins with one of these, such
    // as DISPLAY_X, is kept. WAYLAND_DISPLAY and SDL_VIDEODRIVER are dropped without a
    // replacement.
    static const char* const DROPPED[] = {
        "DISPLAY=", "WAYLAND_DISPLAY=", "XDG_RUNTIME_DIR=", "SDL_VIDEODRIVER="};
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        bool dropped = false;
        for (const char* prefix : DROPPED) {
            dropped = dropped || std::strncmp(*entry, prefix, std::strlen(prefix)) == 0;
        }
        if (!dropped) {
            environment.emplace_back(*entry);
        }
    }
    environment.push_back("DISPLAY=" + options.display);
    environment.push_back("XDG_RUNTIME_DIR=" + options.runtimeDir);
    return environment;
}

// The pointers alias the strings' buffers, so `strings` must outlive the result and must not
// change while it is in use. The closing null ends the list, as execve requires.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& s : strings) {
        result.push_back(s.data());
    }
    result.push_back(nullptr);
    return result;
}

// If the file cannot be opened, the child keeps the driver's stream.
void redirect(int target, const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        dup2(fd, target);
        close(fd);
    }
}

// A death by signal maps to 128 plus the signal number. For example, SIGKILL (9) gives 137.
int exitCodeOf(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

ChildProcess::~ChildProcess() {
    end();
}

bool ChildProcess::start(const ChildOptions& options, std::string& error) {
    // Everything the child needs is built before the clock starts.
    std::vector<std::string> environment = childEnvironment(options);
    std::vector<char*> envp = pointers(environment);
    std::vector<std::string> arguments{options.program};
    std::vector<char*> argv = pointers(arguments);
    const std::string out = options.workDir + "/stdout";
    const std::string err = options.workDir + "/stderr";
    const pid_t parent = getpid();
    started = BenchClock::now();
    child = fork();
    if (child == 0) {
        // This runs first so that the child cannot outlive a driver killed during the child's
        // start-up.
        dieWithParent(parent);
        redirect(STDOUT_FILENO, out);
        redirect(STDERR_FILENO, err);
        // The exit codes 126 and 127 tell a failed chdir apart from a failed execve.
        if (chdir(options.workDir.c_str()) != 0) {
            _exit(126);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if (child < 0) {
        error = std::string("fork: ") + std::strerror(errno);
        return false;
    }
    return true;
}

int ChildProcess::end() {
    if (child <= 0) {
        return -1;
    }
    // A child that needed SIGKILL still gives a status, which exitCodeOf turns into 137. -1 comes
    // only when no status could be reaped.
    const std::optional<int> status = endChild(child, 5s);
    child = -1;
    return status ? exitCodeOf(*status) : -1;
}

bool ChildProcess::running() {
    if (child <= 0) {
        return false;
    }
    // Looks without reaping, so that end() still gets the exit code.
    siginfo_t info{};
    // WNOWAIT leaves the child waitable. si_pid stays 0 from the zeroed info while the child has
    // not exited, and a failing waitid also counts as not running.
    return waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

void ChildProcess::pause() {
    if (child > 0) {
        kill(child, SIGSTOP);
    }
}

void ChildProcess::resume() {
    if (child > 0) {
        kill(child, SIGCONT);
    }
}
