#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <tuple>

#include "platform/StandardDescriptors.h"

namespace {

// What a standard descriptor is after the call, as a child process finds it.
enum Found : int { AS_IT_WAS = 0, NULL_DEVICE = 1, DEAD_PIPE = 2, WRONG = 3 };

bool isNullDevice(int fd, int accessMode) {
    struct stat found {};
    return fstat(fd, &found) == 0 && S_ISCHR(found.st_mode) && found.st_rdev == makedev(1, 3) &&
           (fcntl(fd, F_GETFL) & O_ACCMODE) == accessMode;
}

// A pipe whose other end is closed: reading finds the end at once, writing fails with EPIPE.
bool isDeadPipe(int fd, bool reading) {
    struct stat found {};
    if (fstat(fd, &found) != 0 || !S_ISFIFO(found.st_mode)) {
        return false;
    }
    char byte = 'x';
    return reading ? read(fd, &byte, 1) == 0 : write(fd, &byte, 1) == -1 && errno == EPIPE;
}

using Case = std::tuple<unsigned, bool>;  // the closed ones (bit n for descriptor n); /dev/null

// In a child: closes the descriptors of `closed`, makes the call with a null device that opens
// or one that does not, and exits with two bits a descriptor telling what each one is then.
int runInChild(unsigned closed, bool nullDevice) {
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGPIPE, SIG_IGN);
        struct stat before[3]{};
        for (int fd = 0; fd < 3; ++fd) {
            fstat(fd, &before[fd]);
        }
        const int firstFree = open("/dev/null", O_RDONLY);
        close(firstFree);
        for (int fd = 0; fd < 3; ++fd) {
            if ((closed & (1u << fd)) != 0) {
                close(fd);
            }
        }
        if (!openMissingStandardDescriptors(nullDevice ? "/dev/null" : "/nonexistent/null")) {
            _exit(0x3F);
        }
        int result = 0;
        for (int fd = 0; fd < 3; ++fd) {
            struct stat now {};
            Found found = WRONG;
            if ((closed & (1u << fd)) != 0 && nullDevice) {
                found = isNullDevice(fd, fd == 0 ? O_RDONLY : O_WRONLY) ? NULL_DEVICE : WRONG;
            } else if ((closed & (1u << fd)) != 0) {
                found = isDeadPipe(fd, fd == 0) ? DEAD_PIPE : WRONG;
            } else if (fstat(fd, &now) == 0 && now.st_ino == before[fd].st_ino &&
                       now.st_dev == before[fd].st_dev) {
                found = AS_IT_WAS;
            }
            result |= found << (2 * fd);
        }
        // Nothing else was left open.
        _exit(open("/dev/null", O_RDONLY) == firstFree ? result : 0x3F);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string caseName(const testing::TestParamInfo<Case>& info) {
    const auto [closed, nullDevice] = info.param;
    std::string name = closed == 0 ? "NoneClosed" : "Closed";
    for (int fd = 0; fd < 3; ++fd) {
        if ((closed & (1u << fd)) != 0) {
            name += std::to_string(fd);
        }
    }
    return name + (nullDevice ? "" : "WithoutTheNullDevice");
}

class StandardDescriptors : public testing::TestWithParam<Case> {};

// Each closed one is /dev/null (0 for reading, 1 and 2 for writing), or a dead pipe where that
// cannot be opened; each open one is left alone.
TEST_P(StandardDescriptors, ClosedOnesAreOpenedOnSomethingHarmless) {
    const auto [closed, nullDevice] = GetParam();
    int expected = 0;
    for (int fd = 0; fd < 3; ++fd) {
        const Found harmless = nullDevice ? NULL_DEVICE : DEAD_PIPE;
        expected |= ((closed & (1u << fd)) != 0 ? harmless : AS_IT_WAS) << (2 * fd);
    }
    EXPECT_EQ(runInChild(closed, nullDevice), expected);
}

INSTANTIATE_TEST_SUITE_P(Combinations, StandardDescriptors,
                         testing::Combine(testing::Range(0u, 8u), testing::Bool()), caseName);

// Where no descriptor can be had at all, the call says so rather than leaving one closed.
TEST(StandardDescriptorsWithoutRoom, AreAFailure) {
    const pid_t child = fork();
    if (child == 0) {
        close(STDERR_FILENO);
        const rlimit two{2, 2};  // 0 and 1 only
        setrlimit(RLIMIT_NOFILE, &two);
        _exit(openMissingStandardDescriptors() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "said to have filled descriptor 2";
}

}  // namespace
