/*
 * Tells whether the process is short of descriptors by opening up to `needed` handles on the root
 * directory, at most 8, then closing each one it got.
 */
#include "platform/DescriptorLimit.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

constexpr int MAX_NEEDED = 8;

}  // namespace

bool fewerDescriptorsFree(int needed) {
    int taken[MAX_NEEDED];
    int count = 0;
    bool exhausted = false;
    for (; count < std::min(needed, MAX_NEEDED); ++count) {
        // O_PATH needs no permission, so only the limit can refuse it.
        taken[count] = open("/", O_PATH | O_CLOEXEC);
        if (taken[count] < 0) {
            // Only EMFILE or ENFILE count as a shortage; any other failure stops the probe and
            // answers false.
            exhausted = errno == EMFILE || errno == ENFILE;
            break;
        }
    }
    for (int i = 0; i < count; ++i) {
        close(taken[i]);
    }
    return exhausted;
}
