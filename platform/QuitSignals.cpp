#include "platform/QuitSignals.h"

#include <signal.h>

#include <initializer_list>

namespace {

volatile sig_atomic_t quitSignal = 0;
struct sigaction previousInterrupt;
struct sigaction previousTerminate;
sigset_t previousMask;
bool caught = false;

sigset_t quitSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

void onQuitSignal(int) {
    quitSignal = 1;
}

}  // namespace

void catchQuitSignals() {
    if (caught) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previousInterrupt);
    sigaction(SIGTERM, &action, &previousTerminate);
    // A launcher may have left them blocked, and a blocked signal would never reach the handler.
    const sigset_t quits = quitSignals();
    sigprocmask(SIG_UNBLOCK, &quits, &previousMask);
    quitSignal = 0;
    caught = true;
}

void releaseQuitSignals() {
    if (!caught) {
        return;
    }
    sigaction(SIGINT, &previousInterrupt, nullptr);
    sigaction(SIGTERM, &previousTerminate, nullptr);
    sigset_t reblocked;
    sigemptyset(&reblocked);
    for (const int number : {SIGINT, SIGTERM}) {
        if (sigismember(&previousMask, number) == 1) {
            sigaddset(&reblocked, number);
        }
    }
    sigprocmask(SIG_BLOCK, &reblocked, nullptr);
    caught = false;
}

bool quitSignalArrived() {
    return quitSignal != 0;
}
