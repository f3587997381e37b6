#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

// One copy of a program per caption: an advisory lock (flock) on a file named after the caption.
// The lock goes with the process, so a copy that crashed or was killed never blocks the next.

// The lock file's name: the caption with every byte outside [A-Za-z0-9._-] replaced by '_',
// then ".lock".
std::string lockFileName(const std::string& caption);

// Where the lock file lives: `runtimeDir` ($XDG_RUNTIME_DIR) when it is an absolute path, else
// `tempDir` ($TMPDIR) when it is one, else /tmp. Either argument may be null.
std::string lockDirectory(const char* runtimeDir, const char* tempDir);

struct LockPlace {
    std::string directory;
    std::string name;
    // Set where the directory is the user's own inside one shared with other users: it is made
    // if missing (mode 0700), and the lock is taken only if it is a directory, not a link, that
    // belongs to this user and lets no one else in. Anyone may open a file they can read and
    // hold an flock on it, so a lock file that others can reach could be held by a neighbour.
    std::optional<uid_t> owner;

    std::string path() const { return directory + "/" + name; }
};

// The lock file's place: lockFileName(caption) in the runtime directory when it is an absolute
// path; else in a directory of the user's own, named with the user id, inside lockDirectory(),
// which is shared with other users ("/tmp/Tarvokin-1000/Tarvokin.lock").
LockPlace lockPlace(const char* runtimeDir, const char* tempDir, const std::string& caption,
                    uid_t user);

enum class LockResult { Taken, HeldByAnother, Failed };

// Opens (creating if need be) and locks the place's file without waiting. On Taken `fd` holds the
// open, close-on-exec descriptor that keeps the lock; otherwise nothing stays open and `error`
// says why. Anything there but a regular file is refused at once, by its kind (openRegularFile),
// and so is a directory of the user's own that is not one (LockPlace::owner).
LockResult takeLock(const LockPlace& place, int& fd, std::string& error);
