#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/QuitSignals.h"

namespace {

struct QuitCase {
    const char* name;
    bool blockedBefore;  // as a launcher may leave both
    int sent;
    bool sentBeforeCatching;  // and kept pending by the mask meanwhile
};

void PrintTo(const QuitCase& c, std::ostream* out) {
    *out << c.name;
}

bool blocked(int number) {
    sigset_t mask;
    sigprocmask(SIG_BLOCK, nullptr, &mask);
    return sigismember(&mask, number) == 1;
}

class QuitSignals : public testing::TestWithParam<QuitCase> {};

// In a child, as the signal mask and handlers belong to the process. Exit codes: 0 when the
// signal arrived while caught and the mask is as before once released, 1 when it did not arrive,
// 2 when the mask is not put back.
TEST_P(QuitSignals, ArriveWhileCaughtWhateverWasBlocked) {
    const QuitCase c = GetParam();
    const pid_t child = fork();
    if (child == 0) {
        sigset_t quits;
        sigemptyset(&quits);
        sigaddset(&quits, SIGINT);
        sigaddset(&quits, SIGTERM);
        sigprocmask(c.blockedBefore ? SIG_BLOCK : SIG_UNBLOCK, &quits, nullptr);
        if (c.sentBeforeCatching) {
            raise(c.sent);
        }
        catchQuitSignals();
        if (!c.sentBeforeCatching) {
            raise(c.sent);
        }
        const bool arrived = quitSignalArrived();
        releaseQuitSignals();
        const bool maskBack =
            blocked(SIGINT) == c.blockedBefore && blocked(SIGTERM) == c.blockedBefore;
        _exit(!arrived ? 1 : !maskBack ? 2 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuitSignals,
    testing::Values(QuitCase{"Terminate", false, SIGTERM, false},
                    QuitCase{"Interrupt", false, SIGINT, false},
                    QuitCase{"TerminateBlockedByTheLauncher", true, SIGTERM, false},
                    QuitCase{"InterruptBlockedByTheLauncher", true, SIGINT, false},
                    QuitCase{"TerminatePendingFromTheLauncher", true, SIGTERM, true},
                    QuitCase{"InterruptPendingFromTheLauncher", true, SIGINT, true}),
    [](const testing::TestParamInfo<QuitCase>& info) { return info.param.name; });

}  // namespace
