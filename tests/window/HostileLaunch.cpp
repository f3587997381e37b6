// Starts the game in surroundings that a test cannot give it through the environment alone:
// a tight limit, another user, a standard error whose reader has gone, closed standard
// descriptors, a umask, blocked signals, or files of the system hidden behind others. Each comes
// from a variable of the environment, which is removed before the game starts:
//   LAUNCH_ADDRESS_SPACE=<bytes>        RLIMIT_AS
//   LAUNCH_OPEN_FILES=<count>           RLIMIT_NOFILE
//   LAUNCH_FILE_SIZE=<bytes>            RLIMIT_FSIZE, SIGXFSZ's default action (as from a shell)
//   LAUNCH_AS_OTHER_USER=1              run as nobody (65534), when started as root
//   LAUNCH_BROKEN_STDERR=1              standard error a pipe that nobody reads any more
//   LAUNCH_CLOSED_DESCRIPTORS=<digits>  these of 0, 1 and 2 closed ("012": all three)
//   LAUNCH_UMASK=<octal>                this umask
//   LAUNCH_BLOCKED_SIGNALS=1            SIGINT and SIGTERM blocked, as a launcher may leave them
//   LAUNCH_BIND=<from>:<onto>[,...]     in a mount namespace of its own, each <from> bound over
//                                       <onto> (for anyone but root, in a user namespace too)
// Exit code 125 when the surroundings cannot be made.

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int SETUP_FAILED = 125;
constexpr uid_t NOBODY = 65534;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "hostile_launch: %s: %s\n", what, std::strerror(errno));
    std::exit(SETUP_FAILED);
}

// The variable's value, removed from the environment; null when it is not set.
const char* take(const char* name) {
    constexpr int MOST = 12;
    static char kept[MOST][512];
    static int used = 0;
    const char* value = std::getenv(name);
    if (value == nullptr) {
        return nullptr;
    }
    if (used == MOST || std::strlen(value) >= sizeof kept[used]) {
        errno = E2BIG;
        fail(name);
    }
    std::snprintf(kept[used], sizeof kept[used], "%s", value);
    unsetenv(name);
    return kept[used++];
}

void limit(int resource, const char* value, const char* what) {
    const rlim_t amount = std::strtoull(value, nullptr, 10);
    const rlimit both{amount, amount};
    if (setrlimit(resource, &both) != 0) {
        fail(what);
    }
}

// Maps this user onto itself in a new user namespace, which lets it make a mount namespace of its
// own; the capabilities that this gives go at exec, as the user is not root there.
void enterUserNamespace() {
    const std::string uid = std::to_string(getuid());
    const std::string gid = std::to_string(getgid());
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
        fail("cannot make a user namespace");
    }
    const auto write = [](const char* file, const std::string& text) {
        const int fd = open(file, O_WRONLY);
        if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            fail(file);
        }
        close(fd);
    };
    write("/proc/self/setgroups", "deny");
    write("/proc/self/uid_map", uid + " " + uid + " 1");
    write("/proc/self/gid_map", gid + " " + gid + " 1");
}

void bindAll(const char* binds) {
    if (getuid() == 0) {
        if (unshare(CLONE_NEWNS) != 0) {
            fail("cannot make a mount namespace");
        }
    } else {
        enterUserNamespace();
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        fail("cannot make the mounts private");
    }
    std::string list = binds;
    for (std::size_t start = 0; start < list.size();) {
        std::size_t end = list.find(',', start);
        end = end == std::string::npos ? list.size() : end;
        const std::string bind = list.substr(start, end - start);
        const std::size_t colon = bind.find(':');
        if (colon == std::string::npos ||
            mount(bind.substr(0, colon).c_str(), bind.substr(colon + 1).c_str(), nullptr, MS_BIND,
                  nullptr) != 0) {
            fail(("cannot bind " + bind).c_str());
        }
        start = end + 1;
    }
}

}  // namespace

int main() {
    const char* addressSpace = take("LAUNCH_ADDRESS_SPACE");
    const char* openFiles = take("LAUNCH_OPEN_FILES");
    const char* otherUser = take("LAUNCH_AS_OTHER_USER");
    const char* fileSize = take("LAUNCH_FILE_SIZE");
    const char* brokenStderr = take("LAUNCH_BROKEN_STDERR");
    const char* closedDescriptors = take("LAUNCH_CLOSED_DESCRIPTORS");
    const char* mask = take("LAUNCH_UMASK");
    const char* blockedSignals = take("LAUNCH_BLOCKED_SIGNALS");
    const char* binds = take("LAUNCH_BIND");

    if (binds != nullptr) {
        bindAll(binds);
    }
    if (otherUser != nullptr && getuid() == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(NOBODY) != 0 || setuid(NOBODY) != 0) {
            fail("cannot become nobody");
        }
    }
    if (brokenStderr != nullptr) {
        int ends[2];
        if (pipe(ends) != 0 || dup2(ends[1], STDERR_FILENO) < 0) {
            fail("cannot make the pipe");
        }
        close(ends[0]);
        close(ends[1]);
        // What the game gets: SIGPIPE's default, as from a shell.
        signal(SIGPIPE, SIG_DFL);
    }
    if (openFiles != nullptr) {
        limit(RLIMIT_NOFILE, openFiles, "cannot limit the open files");
    }
    if (addressSpace != nullptr) {
        limit(RLIMIT_AS, addressSpace, "cannot limit the address space");
    }
    if (fileSize != nullptr) {
        limit(RLIMIT_FSIZE, fileSize, "cannot limit the file size");
        signal(SIGXFSZ, SIG_DFL);
    }
    if (mask != nullptr) {
        umask(static_cast<mode_t>(std::strtoul(mask, nullptr, 8)));
    }
    if (blockedSignals != nullptr) {
        sigset_t quits;
        sigemptyset(&quits);
        sigaddset(&quits, SIGINT);
        sigaddset(&quits, SIGTERM);
        sigprocmask(SIG_BLOCK, &quits, nullptr);
    }
    // Last: from here on the launcher itself may have no standard error.
    for (const char* digit = closedDescriptors; digit != nullptr && *digit != '\0'; ++digit) {
        if (*digit >= '0' && *digit <= '2') {
            close(*digit - '0');
        }
    }
    char* const argv[] = {const_cast<char*>(TARVOKIN_PROGRAM), nullptr};
    execv(TARVOKIN_PROGRAM, argv);
    fail("cannot start " TARVOKIN_PROGRAM);
}
