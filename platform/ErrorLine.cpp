#include "platform/ErrorLine.h"

#include <errno.h>

#include <cstdio>
#include <string>

void writeErrorLine(const char* what, const char* detail) {
    std::string line = program_invocation_short_name;
    line += ": ";
    line += what;
    if (detail != nullptr && detail[0] != '\0') {
        line += ": ";
        line += detail;
    }
    for (char& c : line) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    line += '\n';
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}
