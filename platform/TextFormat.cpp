/*
 * Wraps vsnprintf so that an encoding error leaves an empty string.
 */
#include "platform/TextFormat.h"

#include <cstdio>

void formatText(char* out, std::size_t size, const char* format, va_list values) {
    if (std::vsnprintf(out, size, format, values) < 0) {
        out[0] = '\0';
    }
}
