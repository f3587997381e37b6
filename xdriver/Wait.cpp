/*
 * Polls a condition, sleeping between tries, until a steady-clock deadline passes.
 */
#include "xdriver/Wait.h"

#include <thread>

bool waitUntil(const std::function<bool()>& condition, Milliseconds timeout,
               std::chrono::microseconds pause) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            // One last check after the deadline catches a change made during the final sleep.
            return condition();
        }
        std::this_thread::sleep_for(pause);
    }
    return true;
}
