/*
 * Tests that StartupReport writes its entries, each as "name: value" and a newline in the order
 * they were added, replacing what the file held before, and that writeTo answers false where the
 * file cannot be made. Each test gets its own folder from mkdtemp, removed with its contents
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/StartupReport.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class Report : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so the pattern must be a writable array rather
        // than a string literal.
        char pattern[] = "/tmp/tarvokin-report-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string dir;
};

TEST_F(Report, IsWrittenAfreshEachTime) {
    const std::string path = dir + "/Log.txt";
    StartupReport first;
    first.add("video driver", "x11");
    first.add("font", "/usr/share/fonts/a.ttf, 16 px");
    ASSERT_TRUE(first.writeTo(path.c_str()));
    EXPECT_EQ(readFile(path), "video driver: x11\nfont: /usr/share/fonts/a.ttf, 16 px\n");

    StartupReport second;
    second.add("start failed", "another copy is already running");
    ASSERT_TRUE(second.writeTo(path.c_str()));
    EXPECT_EQ(readFile(path), "start failed: another copy is already running\n");
}

// The subfolder is never made, so the write has nowhere to go; only the false answer is checked.
TEST_F(Report, AnUnwritablePlaceIsOnlyReported) {
    StartupReport report;
    report.add("video driver", "x11");
    EXPECT_FALSE(report.writeTo((dir + "/missing/Log.txt").c_str()));
}

}  // namespace
