#pragma once

#include <signal.h>

// SIGINT and SIGTERM ask the program to end as closing its window does. The handlers only set a
// flag, which the message pump reads. Catching unblocks both, whatever the program was started
// with.
void catchQuitSignals();
void releaseQuitSignals();  // puts back the handlers and the blocked mask that were there before
bool quitSignalArrived();

// SIGINT and SIGTERM.
sigset_t quitSignalSet();
