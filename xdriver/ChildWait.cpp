#include "xdriver/ChildWait.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

std::optional<int> reapChild(pid_t pid, Milliseconds timeout) {
    std::optional<int> result;
    waitUntil(
        [&] {
            int status = 0;
            const pid_t done = waitpid(pid, &status, WNOHANG);
            if (done == pid) {
                result = status;
                return true;
            }
            return done < 0;  // not our child any more: nothing to wait for
        },
        timeout, 5ms);
    return result;
}

std::optional<int> endChild(pid_t pid, Milliseconds grace) {
    kill(pid, SIGTERM);
    kill(pid, SIGCONT);  // a stopped process takes its SIGTERM only once it runs again
    if (std::optional<int> status = reapChild(pid, grace)) {
        return status;
    }
    kill(pid, SIGKILL);
    return reapChild(pid, grace);
}

void dieWithParent(pid_t parent) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) {
        _exit(127);
    }
}

int exitCodeOf(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
