#include "platform/ErrorLine.h"

#include <errno.h>

#include <cstddef>
#include <cstdio>

namespace {

// Longer lines are cut. A buffer of our own, so that running out of memory can be reported.
constexpr std::size_t LINE_BYTES = 4096;

struct Line {
    char text[LINE_BYTES];
    std::size_t size = 0;

    // Keeps room for the newline; a detail that runs over several lines is joined into one.
    void append(const char* part) {
        for (; *part != '\0' && size < LINE_BYTES - 1; ++part) {
            text[size++] = *part == '\n' || *part == '\r' ? ' ' : *part;
        }
    }
};

}  // namespace

void writeErrorLine(const char* what, const char* detail) {
    Line line;
    line.append(program_invocation_short_name);
    line.append(": ");
    line.append(what);
    if (detail != nullptr && detail[0] != '\0') {
        line.append(": ");
        line.append(detail);
    }
    line.text[line.size++] = '\n';
    // In one go, so that the line is not split among others. A standard error that is gone
    // (SIGPIPE is ignored) only loses the line.
    std::fwrite(line.text, 1, line.size, stderr);
    std::fflush(stderr);
}
