#pragma once

#include <initializer_list>

#include "platform/BackBuffer.h"

// The kit behind Platform.h for measuring the game's frames inside one process: drawing goes
// into a 640 x 512 back buffer with the SDL layer's own rectangle fill and text cache, nothing is
// presented and there is no window; the keys are those the benchmark holds; the clock and the
// random generator are the SDL layer's own.

// Starts text drawing and the back buffer. False when no Japanese font is found.
bool startBenchKit();
void endBenchKit();

// The keys (DirectInput scan codes) that read as held until the next call.
void holdKeys(std::initializer_list<int> scanCodes);

// Counts the pixels that filled rectangles cover, clipped to the buffer, until the next call;
// the count is left out of the frames that are timed.
void countPixels(bool on);
long long rectanglePixels();

BackBuffer& benchBuffer();
