/*
 * Ends and reaps forked children. reapChild polls waitpid every 5 ms until it succeeds, fails or
 * times out. endChild escalates from SIGTERM to SIGKILL, each step given the same grace period.
 */
#include "bench/ChildWait.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

std::optional<int> reapChild(pid_t pid, Milliseconds timeout) {
    const TimePoint deadline = BenchClock::now() + timeout;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            return status;
        }
        if (done < 0 || BenchClock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(5ms);
    }
}

std::optional<int> endChild(pid_t pid, Milliseconds grace) {
    kill(pid, SIGTERM);
    kill(pid, SIGCONT);  // a paused process takes its SIGTERM only once it runs again
    if (std::optional<int> status = reapChild(pid, grace)) {
        return status;
    }
    kill(pid, SIGKILL);
    return reapChild(pid, grace);
}

void dieWithParent(pid_t parent) {
    // The getppid check covers a parent that died before prctl took effect. In that case the child
    // already has another parent, so it exits at once.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) {
        _exit(127);
    }
}
