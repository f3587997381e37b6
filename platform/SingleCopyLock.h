#pragma once

#include <sys/types.h>

#include <string>

// One copy of a program per caption: an advisory lock (flock) on a file named after the caption.
// The lock goes with the process, so a copy that crashed or was killed never blocks the next.

// The lock file's name: the caption with every byte outside [A-Za-z0-9._-] replaced by '_',
// then ".lock".
std::string lockFileName(const std::string& caption);

// Where the lock file lives: `runtimeDir` ($XDG_RUNTIME_DIR) when it is an absolute path, else
// `tempDir` ($TMPDIR) when it is one, else /tmp. Either argument may be null.
std::string lockDirectory(const char* runtimeDir, const char* tempDir);

// The lock file's path: lockFileName(caption) in the runtime directory when it is an absolute
// path; else in lockDirectory(), shared with other users, with the user id in the name
// ("Tarvokin-1000.lock"), so that one user's copy does not block another user's.
std::string lockPath(const char* runtimeDir, const char* tempDir, const std::string& caption,
                     uid_t user);

enum class LockResult { Taken, HeldByAnother, Failed };

// Opens (creating if need be) and locks `path` without waiting. On Taken `fd` holds the open,
// close-on-exec descriptor that keeps the lock; otherwise nothing stays open and `error` says why.
// Anything at `path` but a regular file is refused at once, by its kind (openRegularFile).
LockResult takeLock(const std::string& path, int& fd, std::string& error);
