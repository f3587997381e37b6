#include "platform/QuitSignals.h"

#include <pthread.h>
#include <signal.h>

#include <initializer_list>

namespace {

volatile sig_atomic_t quitSignal = 0;
struct sigaction previousInterrupt;
struct sigaction previousTerminate;
sigset_t previousMask;
bool caught = false;

void onQuitSignal(int) {
    quitSignal = 1;
}

}  // namespace

void catchQuitSignals() {
    if (caught) {
        return;
    }
    // Before the handlers, which a signal still pending from a blocked mask reaches at once.
    quitSignal = 0;
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previousInterrupt);
    sigaction(SIGTERM, &action, &previousTerminate);
    // A launcher may have left them blocked, and a blocked signal would never reach the handler.
    const sigset_t quits = quitSignalSet();
    pthread_sigmask(SIG_UNBLOCK, &quits, &previousMask);
    caught = true;
}

void releaseQuitSignals() {
    if (!caught) {
        return;
    }
    // Blocked again first, so that one arriving meanwhile waits instead of meeting the old
    // handler (or none) while it was still to be blocked.
    sigset_t reblocked;
    sigemptyset(&reblocked);
    for (const int number : {SIGINT, SIGTERM}) {
        if (sigismember(&previousMask, number) == 1) {
            sigaddset(&reblocked, number);
        }
    }
    pthread_sigmask(SIG_BLOCK, &reblocked, nullptr);
    sigaction(SIGINT, &previousInterrupt, nullptr);
    sigaction(SIGTERM, &previousTerminate, nullptr);
    caught = false;
}

sigset_t quitSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

bool quitSignalArrived() {
    return quitSignal != 0;
}
