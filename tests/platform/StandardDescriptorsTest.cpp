#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/StandardDescriptors.h"

namespace {

// What a standard descriptor is after the call, as a child process finds it.
enum Found : int { AS_IT_WAS = 0, NULL_DEVICE = 1, WRONG = 2 };

bool isNullDevice(int fd, int accessMode) {
    struct stat found {};
    return fstat(fd, &found) == 0 && S_ISCHR(found.st_mode) && found.st_rdev == makedev(1, 3) &&
           (fcntl(fd, F_GETFL) & O_ACCMODE) == accessMode;
}

// In a child: closes the descriptors of `closed` (bit n for descriptor n), makes the call, and
// exits with two bits a descriptor telling what each one is then.
int runInChild(unsigned closed) {
    const pid_t child = fork();
    if (child == 0) {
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
        openMissingStandardDescriptors();
        int result = 0;
        for (int fd = 0; fd < 3; ++fd) {
            struct stat now {};
            Found found = WRONG;
            if ((closed & (1u << fd)) != 0) {
                found = isNullDevice(fd, fd == 0 ? O_RDONLY : O_WRONLY) ? NULL_DEVICE : WRONG;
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

std::string closedName(unsigned closed) {
    std::string name = "Closed";
    for (int fd = 0; fd < 3; ++fd) {
        if ((closed & (1u << fd)) != 0) {
            name += std::to_string(fd);
        }
    }
    return closed == 0 ? "NoneClosed" : name;
}

class StandardDescriptors : public testing::TestWithParam<unsigned> {};

// Each closed one is /dev/null (0 for reading, 1 and 2 for writing); each open one is left alone.
TEST_P(StandardDescriptors, ClosedOnesAreOpenedOnTheNullDevice) {
    const unsigned closed = GetParam();
    int expected = 0;
    for (int fd = 0; fd < 3; ++fd) {
        expected |= ((closed & (1u << fd)) != 0 ? NULL_DEVICE : AS_IT_WAS) << (2 * fd);
    }
    EXPECT_EQ(runInChild(closed), expected);
}

INSTANTIATE_TEST_SUITE_P(Combinations, StandardDescriptors, testing::Range(0u, 8u),
                         [](const testing::TestParamInfo<unsigned>& info) {
                             return closedName(info.param);
                         });

}  // namespace
