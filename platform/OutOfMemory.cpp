/*
 * Looks for the phrase at every offset of an error text, ignoring case; a shorter text never
 * matches.
 */
#include "platform/OutOfMemory.h"

#include <strings.h>

bool saysOutOfMemory(const std::string& error) {
    constexpr char PHRASE[] = "out of memory";
    constexpr std::size_t LENGTH = sizeof PHRASE - 1;
    for (std::size_t at = 0; at + LENGTH <= error.size(); ++at) {
        if (strncasecmp(error.c_str() + at, PHRASE, LENGTH) == 0) {
            return true;
        }
    }
    return false;
}
