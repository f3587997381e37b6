#pragma once

#include <sys/types.h>

// Figures of a running process from /proc.

// User plus system CPU time of all its threads, in seconds (utime + stime of /proc/PID/stat,
// in clock ticks of 10 ms).
double cpuSeconds(pid_t pid);

// The same from the scheduler's nanosecond counts (/proc/PID/task/*/schedstat): a finer reading
// to check the first against.
double scheduledSeconds(pid_t pid);

// Context switches of all its threads so far, voluntary and not (/proc/PID/task/*/status):
// each is a time the thread left the CPU to be woken or run again, so their count over a phase
// is its wakeups.
long contextSwitches(pid_t pid);

// Peak resident memory over the process's life so far (VmHWM), in KiB; -1 if unreadable.
long peakResidentKiB(pid_t pid);
