/*
 * Captures a window between presents, retrying until the present count is the same before and
 * after the screenshot.
 */
#include "xdriver/StillFrame.h"

std::optional<StillFrame> readStillFrame(PresentWatch& presents, XClient& client, Window window,
                                         Milliseconds timeout) {
    std::optional<StillFrame> frame;
    waitUntil(
        [&] {
            const long before = presents.count();
            Screenshot shot = client.screenshot(window);
            // A changed count means the picture may mix two frames; none after timeout.
            if (presents.count() != before) {
                return false;
            }
            frame = StillFrame{before, std::move(shot)};
            return true;
        },
        timeout, 1ms);
    return frame;
}
