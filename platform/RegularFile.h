#pragma once

#include <fcntl.h>
#include <sys/types.h>

#include <string>

// Files that the kit opens in places that others may fill (the lock in a shared temporary
// directory, the report in the working directory) are opened only if they are regular files:
// never through a symbolic link, and never waiting (a FIFO without a writer would hold the
// start for ever).

// What a file of this mode is, as a refusal names it: "a FIFO", "a socket", "a directory", ...
std::string fileKind(mode_t mode);

struct OpenedFile {
    int fd;           // the open, close-on-exec descriptor; -1 when none
    int error;        // errno of an open that failed; 0 when opened or refused for its kind
    std::string why;  // on failure: "<path>: <reason>" or "<path> is a FIFO, not a regular file"
};

// open(2) with `flags` and `mode`, adding O_NOFOLLOW, O_NONBLOCK, O_NOCTTY and O_CLOEXEC, that
// keeps the descriptor only if fstat finds a regular file. Whatever else lies at the path (also
// where the open itself fails, as on a symbolic link, a directory or a socket) is refused by
// its kind. A relative `path` is taken from `directory`, an open directory, where one is given.
OpenedFile openRegularFile(const std::string& path, int flags, mode_t mode,
                           int directory = AT_FDCWD);
