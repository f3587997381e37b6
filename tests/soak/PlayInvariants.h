#pragma once

// What must hold of a play scene at the end of every frame.

#include <string>

#include "scenes/Play.h"

// Empty when the play scene is sound; otherwise the first thing found wrong.
std::string brokenInvariant(const Play& play);
