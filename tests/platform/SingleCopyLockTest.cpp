#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/SingleCopyLock.h"

namespace {

struct NameCase {
    std::string caption;
    std::string file;
};

class LockFileName : public testing::TestWithParam<NameCase> {};

TEST_P(LockFileName, KeepsOnlyNameCharacters) {
    EXPECT_EQ(lockFileName(GetParam().caption), GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(
    Captions, LockFileName,
    testing::Values(NameCase{"Tarvokin", "Tarvokin.lock"},
                    NameCase{"ver-1.2_beta", "ver-1.2_beta.lock"},
                    NameCase{"My Game!", "My_Game_.lock"},
                    NameCase{"../etc/passwd", ".._etc_passwd.lock"},
                    NameCase{"a\\b:c*d", "a_b_c_d.lock"},
                    // Shift-JIS タイ, byte by byte: the trail byte of イ is an ASCII C.
                    NameCase{"\x83\x5e\x83\x43", "___C.lock"}, NameCase{"", ".lock"},
                    NameCase{std::string(300, 'x'), std::string(200, 'x') + ".lock"}));

struct DirectoryCase {
    const char* runtimeDir;
    const char* tempDir;
    std::string expected;
};

class LockDirectory : public testing::TestWithParam<DirectoryCase> {};

TEST_P(LockDirectory, PrefersTheRuntimeDirectory) {
    const DirectoryCase c = GetParam();
    EXPECT_EQ(lockDirectory(c.runtimeDir, c.tempDir), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, LockDirectory,
    testing::Values(DirectoryCase{"/run/user/1000", "/var/tmp", "/run/user/1000"},
                    DirectoryCase{nullptr, "/var/tmp", "/var/tmp"},
                    DirectoryCase{"", "/var/tmp", "/var/tmp"},
                    DirectoryCase{"relative/dir", nullptr, "/tmp"},
                    DirectoryCase{nullptr, "", "/tmp"}, DirectoryCase{nullptr, nullptr, "/tmp"}));

struct PathCase {
    const char* runtimeDir;
    const char* tempDir;
    uid_t user;
    std::string expected;
};

class LockPath : public testing::TestWithParam<PathCase> {};

// Only the directories that are shared with other users get the user's id in the name.
TEST_P(LockPath, CarriesTheUserIdOutsideTheRuntimeDirectory) {
    const PathCase c = GetParam();
    EXPECT_EQ(lockPath(c.runtimeDir, c.tempDir, "Tarvokin", c.user), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, LockPath,
    testing::Values(PathCase{"/run/user/1000", "/var/tmp", 1000, "/run/user/1000/Tarvokin.lock"},
                    PathCase{nullptr, nullptr, 1000, "/tmp/Tarvokin-1000.lock"},
                    PathCase{nullptr, nullptr, 0, "/tmp/Tarvokin-0.lock"},
                    PathCase{"", "/var/tmp", 65534, "/var/tmp/Tarvokin-65534.lock"},
                    PathCase{"relative/dir", nullptr, 1001, "/tmp/Tarvokin-1001.lock"}));

class TakeLock : public testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/tarvokin-lock-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        path = dir + "/" + lockFileName("Tarvokin");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string dir;
    std::string path;
};

TEST_F(TakeLock, RefusesASecondHolderUntilTheFirstLetsGo) {
    int first = -1;
    std::string error;
    ASSERT_EQ(takeLock(path, first, error), LockResult::Taken) << error;
    EXPECT_GE(first, 0);
    EXPECT_NE(fcntl(first, F_GETFD) & FD_CLOEXEC, 0) << "a started program must not inherit it";

    // A second open file, as another copy of the program would have, is refused.
    int second = 123;
    EXPECT_EQ(takeLock(path, second, error), LockResult::HeldByAnother);
    EXPECT_EQ(second, -1);
    EXPECT_NE(error.find(path), std::string::npos) << error;

    close(first);
    EXPECT_EQ(takeLock(path, second, error), LockResult::Taken) << error;
    close(second);
}

TEST_F(TakeLock, FailsWithoutLeavingAnythingOpenWhereNoFileCanBeMade) {
    const std::string missing = dir + "/no/such/dir/Tarvokin.lock";
    int fd = 123;
    std::string error;
    EXPECT_EQ(takeLock(missing, fd, error), LockResult::Failed);
    EXPECT_EQ(fd, -1);
    EXPECT_NE(error.find(missing), std::string::npos) << error;
}

}  // namespace
