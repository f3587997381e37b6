#include "platform/DisplayWait.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>

#include "platform/QuitSignals.h"

void waitForInputOrQuit(int fd, std::chrono::milliseconds most) {
    // Blocked from the look at the flag until the wait itself, which lets them in: one that comes
    // in between then ends the wait instead of being seen only after it.
    const sigset_t quits = quitSignalSet();
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &quits, &before);
    if (!quitSignalArrived()) {
        sigset_t during = before;
        sigdelset(&during, SIGINT);
        sigdelset(&during, SIGTERM);
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(most);
        const timespec limit{static_cast<time_t>(seconds.count()),
                             static_cast<long>(std::chrono::nanoseconds(most - seconds).count())};
        pollfd readable{fd, POLLIN, 0};
        ppoll(&readable, 1, &limit, &during);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void waitForDisplay(Display* display, std::chrono::milliseconds most) {
    if (XEventsQueued(display, QueuedAfterFlush) > 0) {
        return;
    }
    waitForInputOrQuit(ConnectionNumber(display), most);
}
