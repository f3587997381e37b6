#pragma once

#include <sys/types.h>

#include <optional>

#include "xdriver/Wait.h"

// Waits for the child at most `timeout`; its wait status, or none while it still runs.
std::optional<int> reapChild(pid_t pid, Milliseconds timeout);

// SIGTERM (with SIGCONT, for a stopped child), then SIGKILL if it has not gone after `grace`;
// the wait status, or none.
std::optional<int> endChild(pid_t pid, Milliseconds grace);

// In a freshly forked child: die with the parent, which may itself be killed by a time-out.
void dieWithParent(pid_t parent);

// The exit code of a wait status: 0 to 255, or 128 + n for a death by signal n.
int exitCodeOf(int status);
