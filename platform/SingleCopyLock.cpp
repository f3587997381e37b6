#include "platform/SingleCopyLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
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

OpenedFile openLockFile(const std::string& path) {
    OpenedFile file = openRegularFile(path, O_RDONLY | O_CREAT, 0644);
    if (file.error == EACCES) {
        // Another user's file in a sticky directory may be opened, only not with O_CREAT. Where
        // this fails too (no file, in a directory we may not write), the first cause is the true
        // one.
        OpenedFile existing = openRegularFile(path, O_RDONLY, 0);
        if (existing.fd >= 0 || existing.error == 0) {
            return existing;
        }
    }
    return file;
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

std::string lockPath(const char* runtimeDir, const char* tempDir, const std::string& caption,
                     uid_t user) {
    if (isAbsolutePath(runtimeDir)) {
        return lockDirectory(runtimeDir, tempDir) + "/" + lockFileName(caption);
    }
    const std::string name = lockFileName(caption);
    const std::string stem = name.substr(0, name.size() - std::strlen(".lock"));
    return lockDirectory(runtimeDir, tempDir) + "/" + stem + "-" + std::to_string(user) + ".lock";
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

LockResult takeLock(const std::string& path, int& fd, std::string& error) {
    const OpenedFile file = openLockFile(path);
    fd = file.fd;
    if (fd < 0) {
        error = file.error != 0 ? "cannot open the lock file " + file.why : file.why;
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
