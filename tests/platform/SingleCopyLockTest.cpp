#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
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
    bool ownDirectory;
};

class LockPath : public testing::TestWithParam<PathCase> {};

// Only the directories that are shared with other users get a directory of the user's own,
// with the user's id in its name.
TEST_P(LockPath, IsTheUsersOwnOutsideTheRuntimeDirectory) {
    const PathCase c = GetParam();
    const LockPlace place = lockPlace(c.runtimeDir, c.tempDir, "Tarvokin", c.user);
    EXPECT_EQ(place.path(), c.expected);
    EXPECT_EQ(place.owner, c.ownDirectory ? std::optional<uid_t>(c.user) : std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, LockPath,
    testing::Values(
        PathCase{"/run/user/1000", "/var/tmp", 1000, "/run/user/1000/Tarvokin.lock", false},
        PathCase{nullptr, nullptr, 1000, "/tmp/Tarvokin-1000/Tarvokin.lock", true},
        PathCase{nullptr, nullptr, 0, "/tmp/Tarvokin-0/Tarvokin.lock", true},
        PathCase{"", "/var/tmp", 65534, "/var/tmp/Tarvokin-65534/Tarvokin.lock", true},
        PathCase{"relative/dir", nullptr, 1001, "/tmp/Tarvokin-1001/Tarvokin.lock", true}));

class TakeLock : public testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/tarvokin-lock-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    LockPlace inDir() const { return {dir, lockFileName("Tarvokin"), std::nullopt}; }
    LockPlace ownDirectory() const {
        return {dir + "/Tarvokin-" + std::to_string(getuid()), lockFileName("Tarvokin"), getuid()};
    }

    std::string dir;
};

TEST_F(TakeLock, RefusesASecondHolderUntilTheFirstLetsGo) {
    for (const LockPlace& place : {inDir(), ownDirectory()}) {
        int first = -1;
        std::string error;
        ASSERT_EQ(takeLock(place, first, error), LockResult::Taken) << error;
        EXPECT_GE(first, 0);
        EXPECT_NE(fcntl(first, F_GETFD) & FD_CLOEXEC, 0) << "a started program must not inherit it";

        // A second open file, as another copy of the program would have, is refused.
        int second = 123;
        EXPECT_EQ(takeLock(place, second, error), LockResult::HeldByAnother);
        EXPECT_EQ(second, -1);
        EXPECT_NE(error.find(place.path()), std::string::npos) << error;

        close(first);
        EXPECT_EQ(takeLock(place, second, error), LockResult::Taken) << error;
        close(second);
    }
}

TEST_F(TakeLock, FailsWithoutLeavingAnythingOpenWhereNoFileCanBeMade) {
    const LockPlace missing{dir + "/no/such/dir", "Tarvokin.lock", std::nullopt};
    int fd = 123;
    std::string error;
    EXPECT_EQ(takeLock(missing, fd, error), LockResult::Failed);
    EXPECT_EQ(fd, -1);
    EXPECT_NE(error.find(missing.path()), std::string::npos) << error;
}

TEST_F(TakeLock, MakesTheUsersOwnDirectoryClosedToOthers) {
    int fd = -1;
    std::string error;
    ASSERT_EQ(takeLock(ownDirectory(), fd, error), LockResult::Taken) << error;
    close(fd);
    struct stat made {};
    ASSERT_EQ(lstat(ownDirectory().directory.c_str(), &made), 0);
    EXPECT_TRUE(S_ISDIR(made.st_mode));
    EXPECT_EQ(made.st_mode & 07777, 0700u);
    EXPECT_EQ(made.st_uid, getuid());
}

// What may already stand where the user's own lock directory goes. `make` gets its path and
// returns false where this machine does not let the test make it.
struct OwnDirectoryCase {
    const char* name;
    std::function<bool(const std::string& path)> make;
    const char* refusal;  // what the error says after the path
};

constexpr uid_t NOBODY = 65534;

const OwnDirectoryCase OWN_DIRECTORY_CASES[] = {
    {"AnotherUsersDirectory",
     [](const std::string& p) {
         return getuid() == 0 && mkdir(p.c_str(), 0700) == 0 &&
                chown(p.c_str(), NOBODY, NOBODY) == 0;
     },
     " belongs to another user (uid 65534)"},
    {"OpenToOthers",
     [](const std::string& p) {
         return mkdir(p.c_str(), 0700) == 0 && chmod(p.c_str(), 0755) == 0;
     },
     " is open to other users (mode 0755, not 0700)"},
    {"WritableByAll",
     [](const std::string& p) {
         return mkdir(p.c_str(), 0700) == 0 && chmod(p.c_str(), 01777) == 0;
     },
     " is open to other users (mode 1777, not 0700)"},
    {"LinkToAnOwnDirectory",
     [](const std::string& p) {
         return mkdir((p + ".target").c_str(), 0700) == 0 &&
                symlink((p + ".target").c_str(), p.c_str()) == 0;
     },
     " is a symbolic link, not a directory"},
    {"RegularFile", [](const std::string& p) { return std::ofstream(p).good(); },
     " is a regular file, not a directory"},
    {"Fifo", [](const std::string& p) { return mkfifo(p.c_str(), 0600) == 0; },
     " is a FIFO, not a directory"},
};

class OwnLockDirectory : public TakeLock, public testing::WithParamInterface<OwnDirectoryCase> {};

TEST_P(OwnLockDirectory, IsRefusedUnlessOnlyTheUserCanReachIt) {
    const LockPlace place = ownDirectory();
    if (!GetParam().make(place.directory)) {
        GTEST_SKIP() << "cannot make it here (another user's directory needs root)";
    }
    int fd = 123;
    std::string error;
    EXPECT_EQ(takeLock(place, fd, error), LockResult::Failed);
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(error, place.directory + GetParam().refusal);
    EXPECT_FALSE(std::filesystem::exists(place.path())) << "a lock file made in it";
}

INSTANTIATE_TEST_SUITE_P(Cases, OwnLockDirectory, testing::ValuesIn(OWN_DIRECTORY_CASES),
                         [](const testing::TestParamInfo<OwnDirectoryCase>& info) {
                             return info.param.name;
                         });

}  // namespace
