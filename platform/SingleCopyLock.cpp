#include "platform/SingleCopyLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/RegularFile.h"

namespace {

// Names longer than this are cut, so that any caption fits the file system's name limit.
constexpr std::size_t MAX_NAME_BYTES = 200;

bool isNameChar(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

bool isAbsolutePath(const char* path) {
    return path != nullptr && path[0] == '/';
}

OpenedFile openLockFile(const std::string& path, int directory) {
    OpenedFile file = openRegularFile(path, O_RDONLY | O_CREAT, 0644, directory);
    if (file.error == EACCES) {
        // Another user's file in a sticky directory may be opened, only not with O_CREAT. Where
        // this fails too (no file, in a directory we may not write), the first cause is the true
        // one.
        OpenedFile existing = openRegularFile(path, O_RDONLY, 0, directory);
        if (existing.fd >= 0 || existing.error == 0) {
            return existing;
        }
    }
    return file;
}

std::string octal(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// The user's own directory for the lock, made if missing and opened only if it is one that no
// one else can reach; -1 otherwise, with `error` saying why.
int openOwnDirectory(const std::string& path, uid_t owner, std::string& error) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot make the lock's directory " + path + ": " + std::strerror(errno);
        return -1;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat found {};
    if (fd < 0) {
        const int cause = errno;
        if (lstat(path.c_str(), &found) == 0 && !S_ISDIR(found.st_mode)) {
            error = path + " is " + fileKind(found.st_mode) + ", not a directory";
        } else {
            error = "cannot open the lock's directory " + path + ": " + std::strerror(cause);
        }
        return -1;
    }
    if (fstat(fd, &found) != 0) {
        error = "cannot open the lock's directory " + path + ": " + std::strerror(errno);
    } else if (found.st_uid != owner) {
        error = path + " belongs to another user (uid " + std::to_string(found.st_uid) + ")";
    } else if ((found.st_mode & 077) != 0) {
        error = path + " is open to other users (mode " + octal(found.st_mode) + ", not 0700)";
    } else {
        return fd;
    }
    close(fd);
    return -1;
}

}  // namespace

std::string lockFileName(const std::string& caption) {
    std::string name;
    for (std::size_t i = 0; i < caption.size() && i < MAX_NAME_BYTES; ++i) {
        const unsigned char c = static_cast<unsigned char>(caption[i]);
        name += isNameChar(c) ? static_cast<char>(c) : '_';
    }
    return name + ".lock";
}

LockPlace lockPlace(const char* runtimeDir, const char* tempDir, const std::string& caption,
                    uid_t user) {
    const std::string name = lockFileName(caption);
    if (isAbsolutePath(runtimeDir)) {
        return {lockDirectory(runtimeDir, tempDir), name, std::nullopt};
    }
    const std::string stem = name.substr(0, name.size() - std::strlen(".lock"));
    return {lockDirectory(runtimeDir, tempDir) + "/" + stem + "-" + std::to_string(user), name,
            user};
}

std::string lockDirectory(const char* runtimeDir, const char* tempDir) {
    if (isAbsolutePath(runtimeDir)) {
        return runtimeDir;
    }
    if (isAbsolutePath(tempDir)) {
        return tempDir;
    }
    return "/tmp";
}

LockResult takeLock(const LockPlace& place, int& fd, std::string& error) {
    fd = -1;
    int directory = AT_FDCWD;
    if (place.owner) {
        directory = openOwnDirectory(place.directory, *place.owner, error);
        if (directory < 0) {
            return LockResult::Failed;
        }
    }
    const std::string path = place.path();
    const OpenedFile file = openLockFile(place.owner ? place.name : path, directory);
    if (place.owner) {
        close(directory);
    }
    fd = file.fd;
    if (fd < 0) {
        // Opened from the user's own directory, the file is named by its name alone.
        const std::string why = place.owner ? place.directory + "/" + file.why : file.why;
        error = file.error != 0 ? "cannot open the lock file " + why : why;
        return LockResult::Failed;
    }
    int result;
    do {
        result = flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        return LockResult::Taken;
    }
    const int cause = errno;
    close(fd);
    fd = -1;
    if (cause == EWOULDBLOCK) {
        error = "another copy is already running (it holds " + path + ")";
        return LockResult::HeldByAnother;
    }
    error = "cannot lock " + path + ": " + std::strerror(cause);
    return LockResult::Failed;
}
