#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/DisplayWait.h"
#include "platform/QuitSignals.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

enum class Wake { Nothing, Input, QuitBefore, QuitDuring, QuitPending };

struct WaitCase {
    const char* name;
    Wake wake;
    std::chrono::milliseconds most;
    bool endsAtTheBound;  // else well before it
};

void PrintTo(const WaitCase& c, std::ostream* out) {
    *out << c.name;
}

class InputOrQuit : public testing::TestWithParam<WaitCase> {};

// In a child, as the handlers and the mask belong to the process. Exit codes: 0 when the wait
// ended as expected, 1 when it ended too soon, 2 when it lasted to a bound that it should not
// have waited for.
TEST_P(InputOrQuit, EndsOnWhatCanEndAPause) {
    const WaitCase c = GetParam();
    const pid_t child = fork();
    if (child == 0) {
        int ends[2];
        if (pipe(ends) != 0) {
            _exit(3);
        }
        catchQuitSignals();
        if (c.wake == Wake::Input && write(ends[1], "x", 1) != 1) {
            _exit(3);
        }
        if (c.wake == Wake::QuitBefore) {
            raise(SIGTERM);
        }
        // Blocked, so that it is still pending when the wait looks at the flag: only a wait that
        // lets it in can see it.
        if (c.wake == Wake::QuitPending) {
            sigset_t terminate;
            sigemptyset(&terminate);
            sigaddset(&terminate, SIGTERM);
            pthread_sigmask(SIG_BLOCK, &terminate, nullptr);
            raise(SIGTERM);
        }
        // Sent from another thread, whether the wait has begun or not: either way it must end.
        // The sender blocks it, so that it is the waiting thread's to take, as in the game.
        std::thread sender;
        if (c.wake == Wake::QuitDuring) {
            sender = std::thread([] {
                sigset_t quits;
                sigemptyset(&quits);
                sigaddset(&quits, SIGINT);
                pthread_sigmask(SIG_BLOCK, &quits, nullptr);
                kill(getpid(), SIGINT);
            });
        }
        const auto start = Clock::now();
        waitForInputOrQuit(ends[0], c.most);
        const auto took = Clock::now() - start;
        if (sender.joinable()) {
            sender.join();
        }
        if (c.endsAtTheBound) {
            _exit(took < c.most ? 1 : 0);
        }
        _exit(took >= c.most ? 2 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputOrQuit,
    testing::Values(WaitCase{"NothingComes", Wake::Nothing, 50ms, true},
                    WaitCase{"InputWaiting", Wake::Input, 60s, false},
                    WaitCase{"QuitSignalBeforeTheWait", Wake::QuitBefore, 60s, false},
                    WaitCase{"QuitSignalMeanwhile", Wake::QuitDuring, 60s, false},
                    WaitCase{"QuitSignalPendingAtTheWait", Wake::QuitPending, 60s, false}),
    [](const testing::TestParamInfo<WaitCase>& info) { return info.param.name; });

}  // namespace
