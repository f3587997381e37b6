/*
 * Collects "name: value" lines in memory, then writes them all at once to a file opened through
 * openRegularFile. The file is truncated only after that open has succeeded, and any failure just
 * gives false.
 */
#include "platform/StartupReport.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/RegularFile.h"

void StartupReport::add(const std::string& name, const std::string& value) {
    text += name;
    text += ": ";
    text += value;
    text += '\n';
}

namespace {

bool writeAll(int fd, const std::string& text) {
    // write may take fewer bytes than it was asked to, so this loops from where it stopped; a
    // failed write ends it with false.
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote < 0) {
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

}  // namespace

bool StartupReport::writeTo(const char* path, std::string* refusal) const {
    // Emptied only once it is known to be a regular file.
    const OpenedFile file = openRegularFile(path, O_WRONLY | O_CREAT, 0644);
    if (file.fd < 0) {
        // A nonzero error means a system call failed; a zero error means something other than a
        // regular file is there, and only that case fills in the refusal.
        if (file.error == 0 && refusal != nullptr) {
            *refusal = file.why;
        }
        return false;
    }
    const bool written = ftruncate(file.fd, 0) == 0 && writeAll(file.fd, text);
    return (close(file.fd) == 0) && written;
}
