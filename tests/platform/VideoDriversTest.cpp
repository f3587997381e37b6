/*
 * Tests two driver-list helpers: windowingDrivers joins with commas, in their order, the drivers
 * that draw on a screen, leaving out offscreen, dummy and evdev; listsDriver tells whether a
 * comma-separated list names a driver as a whole entry in any case.
 */
#include <gtest/gtest.h>

#include <ostream>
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

struct ListCase {
    const char* list;
    const char* driver;
    bool listed;
};

// Lets gtest show a failing case as its quoted list and driver.
void PrintTo(const ListCase& c, std::ostream* out) {
    *out << '"' << c.list << "\" " << c.driver;
}

class ListsDriver : public testing::TestWithParam<ListCase> {};

TEST_P(ListsDriver, MatchesWholeNamesInAnyCase) {
    EXPECT_EQ(listsDriver(GetParam().list, GetParam().driver), GetParam().listed);
}

// "x11x" and "x1" show that only whole entries match; ",x11," shows that empty entries around a
// name do not hide it.
INSTANTIATE_TEST_SUITE_P(
    Lists, ListsDriver,
    testing::Values(ListCase{"x11,wayland,KMSDRM", "x11", true},
                    ListCase{"wayland,x11", "x11", true}, ListCase{"X11", "x11", true},
                    ListCase{"wayland,kmsdrm", "KMSDRM", true}, ListCase{"wayland", "x11", false},
                    ListCase{"x11x,wayland", "x11", false}, ListCase{"wayland,x1", "x11", false},
                    ListCase{"", "x11", false}, ListCase{",x11,", "x11", true}));

}  // namespace
