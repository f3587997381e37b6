/*
 * Opens a path only as a regular file, refusing anything else with a message that names what lies
 * there; errno is kept only for failures that are not about the file's kind.
 */
#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string refusal(const std::string& path, mode_t mode) {
    return path + " is " + fileKind(mode) + ", not a regular file";
}

}  // namespace

std::string fileKind(mode_t mode) {
    switch (mode & S_IFMT) {
        case S_IFREG:
            return "a regular file";
        case S_IFDIR:
            return "a directory";
        case S_IFLNK:
            return "a symbolic link";
        case S_IFIFO:
            return "a FIFO";
        case S_IFSOCK:
            return "a socket";
        case S_IFCHR:
            return "a character device";
        case S_IFBLK:
            return "a block device";
        default:
            return "of an unknown kind";
    }
}

OpenedFile openRegularFile(const std::string& path, int flags, mode_t mode, int directory) {
    const int fd = openat(directory, path.c_str(),
                          flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    struct stat found {};
    if (fd < 0) {
        // Saved now, because the fstatat below may overwrite errno.
        const int cause = errno;
        // Only to name what is there: the open has already refused it.
        if (fstatat(directory, path.c_str(), &found, AT_SYMLINK_NOFOLLOW) == 0 &&
            !S_ISREG(found.st_mode)) {
            // A refusal by kind, so the error is 0: a link at p gives "p is a symbolic link, not a
            // regular file".
            return {-1, 0, refusal(path, found.st_mode)};
        }
        return {-1, cause, path + ": " + std::strerror(cause)};
    }
    if (fstat(fd, &found) != 0) {
        const int cause = errno;
        close(fd);
        return {-1, cause, path + ": " + std::strerror(cause)};
    }
    // Checked on the descriptor itself, so the kind of what the open reached decides, even a FIFO
    // that the non-blocking open let through.
    if (!S_ISREG(found.st_mode)) {
        close(fd);
        return {-1, 0, refusal(path, found.st_mode)};
    }
    return {fd, 0, ""};
}
