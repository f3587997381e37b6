#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// One copy of a program per caption: an advisory lock (flock) on a file named after the caption.
// The lock goes with the process, so a copy that crashed or was killed never blocks the next.
// Anyone may open a file they can read and hold an flock on it, so the lock file lives only in
// a directory that belongs to the user and that no one else can reach.

// The lock file's name: the caption with every byte outside [A-Za-z0-9._-] replaced by '_',
// then ".lock".
std::string lockFileName(const std::string& caption);

// The directory shared with other users in which the user's own lock directory is made:
// `tempDir` ($TMPDIR) when it is an absolute path, else /tmp. It may be null.
std::string sharedTempDirectory(const char* tempDir);

struct LockPlace {
    std::string directory;
    std::string name;
    // The directory must be a directory of this user's, not a link, that lets no one else in.
    uid_t owner;
    // The user's own directory inside a shared one: made (mode 0700) if missing, given back its
    // owner's access if it lacks only that, and refused otherwise. Where it is not (the runtime
    // directory), a directory that does not pass is only passed over.
    bool own;

    std::string path() const { return directory + "/" + name; }
};

// The places to try in turn: lockFileName(caption) in the runtime directory ($XDG_RUNTIME_DIR)
// when it is an absolute path; then in a directory of the user's own, named with the user id,
// inside sharedTempDirectory() ("/tmp/Tarvokin-1000/Tarvokin.lock"). Either argument may be null.
std::vector<LockPlace> lockPlaces(const char* runtimeDir, const char* tempDir,
                                  const std::string& caption, uid_t user);

enum class LockResult { Taken, HeldByAnother, Failed };

// Opens (creating if need be, mode 0600 whatever the umask) and locks the file of the first
// place that passes, without waiting. On Taken `fd` holds the open, close-on-exec descriptor that
// keeps the lock and `taken` the file's path; otherwise nothing stays open and `error` says why.
// Anything there but a regular file is refused at once, by its kind (openRegularFile), and so is
// an own directory that no one else may reach but that does not pass.
LockResult takeLock(const std::vector<LockPlace>& places, int& fd, std::string& taken,
                    std::string& error);
