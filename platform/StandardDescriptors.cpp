#include "platform/StandardDescriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

bool isClosed(int fd) {
    return fcntl(fd, F_GETFD) == -1 && errno == EBADF;
}

// One end of a new pipe, the other closed; -1 where there is none.
int deadPipeEnd(bool reading) {
    int ends[2];
    if (pipe(ends) != 0) {
        return -1;
    }
    close(ends[reading ? 1 : 0]);
    return ends[reading ? 0 : 1];
}

}  // namespace

bool openMissingStandardDescriptors(const char* nullDevice) {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (!isClosed(fd)) {
            continue;
        }
        const bool reading = fd == STDIN_FILENO;
        // The lowest free number, so `fd` itself while the ones below it are open.
        int opened = open(nullDevice, (reading ? O_RDONLY : O_WRONLY) | O_NOCTTY);
        if (opened < 0) {
            opened = deadPipeEnd(reading);
        }
        if (opened < 0) {
            return false;
        }
        if (opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
    return true;
}
