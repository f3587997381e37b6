#pragma once

#include <cstdarg>
#include <cstddef>

// The room that formatted text gets, its terminating zero included; longer output is cut.
constexpr std::size_t FORMATTED_TEXT_SIZE = 1024;

// Formats into `out` (`size` bytes, at least 1), cutting what does not fit; `out` always ends
// with a zero. A format that fails leaves `out` empty.
void formatText(char* out, std::size_t size, const char* format, va_list values);
