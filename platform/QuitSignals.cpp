#include "platform/QuitSignals.h"

#include <signal.h>

namespace {

volatile sig_atomic_t quitSignal = 0;
struct sigaction previousInterrupt;
struct sigaction previousTerminate;
bool caught = false;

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
    quitSignal = 0;
    caught = true;
}

void releaseQuitSignals() {
    if (!caught) {
        return;
    }
    sigaction(SIGINT, &previousInterrupt, nullptr);
    sigaction(SIGTERM, &previousTerminate, nullptr);
    caught = false;
}

bool quitSignalArrived() {
    return quitSignal != 0;
}
