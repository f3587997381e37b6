#pragma once

#include <string>

// Whether a library's error text says that memory ran out (SDL's "Out of memory", FreeType's
// "out of memory" behind SDL_ttf's messages), in any case.
bool saysOutOfMemory(const std::string& error);
