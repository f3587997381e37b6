#pragma once

// A write to a pipe whose reader has gone (a standard error piped into a program that has
// ended, say) fails with EPIPE instead of killing the process with SIGPIPE, so that the exit
// codes stay the program's own.
void ignoreBrokenPipes();
