#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/VideoDrivers.h"

namespace {

TEST(VideoDrivers, LeaveOutThoseThatDrawNowhere) {
    EXPECT_EQ(windowingDrivers({"x11", "wayland", "KMSDRM", "offscreen", "dummy", "evdev"}),
              "x11,wayland,KMSDRM");
    EXPECT_EQ(windowingDrivers({"offscreen", "x11"}), "x11");
    EXPECT_EQ(windowingDrivers({"offscreen", "dummy"}), "");
    EXPECT_EQ(windowingDrivers({}), "");
}

}  // namespace
