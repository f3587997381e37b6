#pragma once

// SIGINT and SIGTERM ask the program to end as closing its window does. The handlers only set a
// flag, which the message pump reads.
void catchQuitSignals();
void releaseQuitSignals();  // puts back the handlers that were there before
bool quitSignalArrived();
