#pragma once

#include <sys/types.h>

#include <optional>

#include "bench/Timing.h"

// Waits for the child at most `timeout`; its wait status, or none while it still runs.
std::optional<int> reapChild(pid_t pid, Milliseconds timeout);

// SIGTERM, then SIGKILL if it has not gone after `grace`; the wait status, or none.
std::optional<int> endChild(pid_t pid, Milliseconds grace);

// In a freshly forked child: die with the driver, which may itself be killed.
void dieWithParent(pid_t parent);
