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
constexpr mode_t DIRECTORY_MODE = 0700;
constexpr mode_t LOCK_FILE_MODE = 0600;
constexpr mode_t OTHERS_BITS = 077;

bool isNameChar(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

bool isAbsolutePath(const char* path) {
    return path != nullptr && path[0] == '/';
}

std::string octal(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// Through the descriptor, which may be an O_PATH one (fchmod refuses those), so that nothing
// put in the file's place meanwhile is changed.
bool setMode(int fd, mode_t mode) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return chmod(self.c_str(), mode) == 0;
}

// Left by a run under a umask that masks the owner's bits: the user's own and closed to others,
// so giving the owner's bits back lets no one else in.
bool lacksOnlyItsOwnersBits(const struct stat& found, uid_t owner, mode_t ownerBits) {
    return found.st_uid == owner && (found.st_mode & OTHERS_BITS) == 0 &&
           (found.st_mode & ownerBits) != ownerBits;
}

// The place's directory, opened (O_PATH: a directory of another user's that is closed to us
// can still be told apart) only if it is the user's own and no one else can reach it; -1
// otherwise, with `error` saying why.
int openLockDirectory(const LockPlace& place, std::string& error) {
    const std::string& path = place.directory;
    if (place.own && mkdir(path.c_str(), DIRECTORY_MODE) != 0 && errno != EEXIST) {
        error = "cannot make the lock's directory " + path + ": " + std::strerror(errno);
        return -1;
    }
    const int fd = open(path.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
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
    } else if (found.st_uid != place.owner) {
        error = path + " belongs to another user (uid " + std::to_string(found.st_uid) + ")";
    } else if ((found.st_mode & OTHERS_BITS) != 0) {
        error = path + " is open to other users (mode " + octal(found.st_mode) + ", not 0700)";
    } else if ((found.st_mode & DIRECTORY_MODE) == DIRECTORY_MODE) {
        return fd;
    } else if (!place.own) {
        error = path + " is closed to its owner too (mode " + octal(found.st_mode) + ")";
    } else if (!setMode(fd, DIRECTORY_MODE)) {
        error = "cannot give " + path + " its owner's access back: " + std::strerror(errno);
    } else {
        return fd;
    }
    close(fd);
    return -1;
}

// An existing lock file that lacks only its owner's bits gets them back.
void mendLockFile(int directory, const LockPlace& place) {
    const int fd = openat(directory, place.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    struct stat found {};
    if (fstat(fd, &found) == 0 && S_ISREG(found.st_mode) &&
        lacksOnlyItsOwnersBits(found, place.owner, LOCK_FILE_MODE)) {
        setMode(fd, LOCK_FILE_MODE);
    }
    close(fd);
}

// The lock file in the opened directory: one that this call creates gets mode 0600 whatever the
// umask, so that no later start is refused by a mode that an earlier one left.
OpenedFile openLockFile(int directory, const LockPlace& place) {
    const OpenedFile made =
        openRegularFile(place.name, O_RDONLY | O_CREAT | O_EXCL, LOCK_FILE_MODE, directory);
    if (made.fd >= 0) {
        fchmod(made.fd, LOCK_FILE_MODE);
    }
    if (made.error != EEXIST) {
        return made;
    }
    mendLockFile(directory, place);
    return openRegularFile(place.name, O_RDONLY, 0, directory);
}

LockResult lockIn(int directory, const LockPlace& place, int& fd, std::string& error) {
    const OpenedFile file = openLockFile(directory, place);
    fd = file.fd;
    if (fd < 0) {
        // Opened from its directory, the file is named by its name alone.
        const std::string why = place.directory + "/" + file.why;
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
        error = "another copy is already running (it holds " + place.path() + ")";
        return LockResult::HeldByAnother;
    }
    error = "cannot lock " + place.path() + ": " + std::strerror(cause);
    return LockResult::Failed;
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

std::string sharedTempDirectory(const char* tempDir) {
    return isAbsolutePath(tempDir) ? tempDir : "/tmp";
}

std::vector<LockPlace> lockPlaces(const char* runtimeDir, const char* tempDir,
                                  const std::string& caption, uid_t user) {
    const std::string name = lockFileName(caption);
    std::vector<LockPlace> places;
    if (isAbsolutePath(runtimeDir)) {
        // Without its trailing slashes, through which O_NOFOLLOW would follow a link.
        std::string directory = runtimeDir;
        while (directory.size() > 1 && directory.back() == '/') {
            directory.pop_back();
        }
        places.push_back({directory, name, user, false});
    }
    const std::string stem = name.substr(0, name.size() - std::strlen(".lock"));
    places.push_back(
        {sharedTempDirectory(tempDir) + "/" + stem + "-" + std::to_string(user), name, user, true});
    return places;
}

LockResult takeLock(const std::vector<LockPlace>& places, int& fd, std::string& taken,
                    std::string& error) {
    fd = -1;
    error = "no place for the lock";
    for (const LockPlace& place : places) {
        const int directory = openLockDirectory(place, error);
        if (directory < 0) {
            if (place.own) {
                return LockResult::Failed;
            }
            continue;
        }
        const LockResult result = lockIn(directory, place, fd, error);
        close(directory);
        if (result == LockResult::Taken) {
            taken = place.path();
        }
        return result;
    }
    return LockResult::Failed;
}
