/*
 * Declares the frame limiter: set a target rate, then wait each frame.
 */
#pragma once

void fpsInit(int target);
void fpsWait();
