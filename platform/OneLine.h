#pragma once

#include <string>

// What a library wrote, on one line: its words with a single space between them, and nothing
// before the first or after the last.
std::string onOneLine(const std::string& text);
