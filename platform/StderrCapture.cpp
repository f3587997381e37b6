/*
 * While the object lives, descriptor 2 points into an anonymous memory file, and a duplicate of
 * the real one is kept; release puts the duplicate back and reads the memory file from its start.
 */
#include "platform/StderrCapture.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>

StderrCapture::StderrCapture() {
    std::fflush(stderr);
    kept = memfd_create("stderr", MFD_CLOEXEC);
    saved = kept >= 0 ? dup(STDERR_FILENO) : -1;
    if (saved < 0 || dup2(kept, STDERR_FILENO) < 0) {
        release();
    }
}

StderrCapture::~StderrCapture() {
    release();
}

std::string StderrCapture::release() {
    std::fflush(stderr);
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
        saved = -1;
    }
    std::string text;
    if (kept >= 0) {
        char chunk[512];
        ssize_t got = 0;
        // pread starts at offset 0, because the writes through descriptor 2 left the shared offset
        // at the end.
        for (off_t at = 0; (got = pread(kept, chunk, sizeof chunk, at)) > 0; at += got) {
            text.append(chunk, static_cast<std::size_t>(got));
        }
        close(kept);
        kept = -1;
    }
    return text;
}
