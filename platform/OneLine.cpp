/*
 * Folds every whitespace run in a library's text into a single space.
 */
#include "platform/OneLine.h"

std::string onOneLine(const std::string& text) {
    std::string line;
    for (char c : text) {
        const bool space = c == ' ' || c == '\n' || c == '\r' || c == '\t';
        if (!space) {
            line += c;
        } else if (!line.empty() && line.back() != ' ') {
            line += ' ';
        }
    }
    // Text that ends in whitespace leaves one space here: "a \n" is "a " now, then "a".
    if (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    return line;
}
