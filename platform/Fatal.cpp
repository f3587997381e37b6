/*
 * Writes the failure's line on standard error, then exits with -1.
 */
#include "platform/Fatal.h"

#include <cstdlib>

#include "platform/ErrorLine.h"

void fatalError(const char* what, const char* detail) {
    writeErrorLine(what, detail);
    std::exit(-1);
}
