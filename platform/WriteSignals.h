#pragma once

// A write that cannot be made fails with an error instead of killing the process: to a pipe
// whose reader has gone (a standard error piped into a program that has ended, say) with EPIPE
// instead of SIGPIPE, and past the file-size limit (a start-up report under `ulimit -f`) with
// EFBIG instead of SIGXFSZ. The exit codes stay the program's own.
void ignoreWriteSignals();
