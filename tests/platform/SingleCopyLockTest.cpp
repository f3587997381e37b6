#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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

struct SharedCase {
    const char* tempDir;
    std::string expected;
};

class SharedTempDirectory : public testing::TestWithParam<SharedCase> {};

TEST_P(SharedTempDirectory, IsTmpdirWhenItIsAnAbsolutePath) {
    EXPECT_EQ(sharedTempDirectory(GetParam().tempDir), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Environments, SharedTempDirectory,
                         testing::Values(SharedCase{"/var/tmp", "/var/tmp"},
                                         SharedCase{"relative/dir", "/tmp"}, SharedCase{"", "/tmp"},
                                         SharedCase{nullptr, "/tmp"}));

struct PlacesCase {
    const char* runtimeDir;
    const char* tempDir;
    uid_t user;
    std::vector<std::string> expected;  // the paths, in the order they are tried
};

class LockPlaces : public testing::TestWithParam<PlacesCase> {};

// The runtime directory first where there is one; then always the user's own directory, with
// the user's id in its name, inside one shared with other users.
TEST_P(LockPlaces, TryTheRuntimeDirectoryThenTheUsersOwn) {
    const PlacesCase c = GetParam();
    const std::vector<LockPlace> places = lockPlaces(c.runtimeDir, c.tempDir, "Tarvokin", c.user);
    std::vector<std::string> paths;
    for (const LockPlace& place : places) {
        paths.push_back(place.path());
        EXPECT_EQ(place.owner, c.user);
    }
    EXPECT_EQ(paths, c.expected);
    ASSERT_FALSE(places.empty());
    EXPECT_TRUE(places.back().own);
    EXPECT_EQ(places.front().own, places.size() == 1);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, LockPlaces,
    testing::Values(
        PlacesCase{"/run/user/1000",
                   "/var/tmp",
                   1000,
                   {"/run/user/1000/Tarvokin.lock", "/var/tmp/Tarvokin-1000/Tarvokin.lock"}},
        PlacesCase{"/run/user/1000//",
                   nullptr,
                   1000,
                   {"/run/user/1000/Tarvokin.lock", "/tmp/Tarvokin-1000/Tarvokin.lock"}},
        PlacesCase{nullptr, nullptr, 1000, {"/tmp/Tarvokin-1000/Tarvokin.lock"}},
        PlacesCase{nullptr, nullptr, 0, {"/tmp/Tarvokin-0/Tarvokin.lock"}},
        PlacesCase{"", "/var/tmp", 65534, {"/var/tmp/Tarvokin-65534/Tarvokin.lock"}},
        PlacesCase{"relative/dir", nullptr, 1001, {"/tmp/Tarvokin-1001/Tarvokin.lock"}}));

mode_t modeOf(const std::string& path) {
    struct stat found {};
    return lstat(path.c_str(), &found) == 0 ? found.st_mode & 07777 : 0;
}

class TakeLock : public testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/tarvokin-lock-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::permissions(ownDirectory().directory, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(dir);
    }

    LockPlace inDir() const { return {dir, lockFileName("Tarvokin"), getuid(), false}; }
    LockPlace ownDirectory() const {
        return {dir + "/Tarvokin-" + std::to_string(getuid()), lockFileName("Tarvokin"), getuid(),
                true};
    }
    // Taken in `places`, and let go; the path taken, empty after a failure.
    std::string takeAndLetGo(const std::vector<LockPlace>& places) {
        int fd = -1;
        std::string taken;
        std::string error;
        EXPECT_EQ(takeLock(places, fd, taken, error), LockResult::Taken) << error;
        if (fd >= 0) {
            close(fd);
        }
        return taken;
    }

    std::string dir;
};

TEST_F(TakeLock, RefusesASecondHolderUntilTheFirstLetsGo) {
    for (const LockPlace& place : {inDir(), ownDirectory()}) {
        int first = -1;
        std::string taken;
        std::string error;
        ASSERT_EQ(takeLock({place}, first, taken, error), LockResult::Taken) << error;
        EXPECT_GE(first, 0);
        EXPECT_EQ(taken, place.path());
        EXPECT_NE(fcntl(first, F_GETFD) & FD_CLOEXEC, 0) << "a started program must not inherit it";

        // A second open file, as another copy of the program would have, is refused.
        int second = 123;
        EXPECT_EQ(takeLock({place}, second, taken, error), LockResult::HeldByAnother);
        EXPECT_EQ(second, -1);
        EXPECT_NE(error.find(place.path()), std::string::npos) << error;

        close(first);
        EXPECT_EQ(takeLock({place}, second, taken, error), LockResult::Taken) << error;
        close(second);
    }
}

TEST_F(TakeLock, FailsWithoutLeavingAnythingOpenWhereNoDirectoryCanBeMade) {
    const LockPlace missing{dir + "/no/such/dir", "Tarvokin.lock", getuid(), true};
    int fd = 123;
    std::string taken;
    std::string error;
    EXPECT_EQ(takeLock({missing}, fd, taken, error), LockResult::Failed);
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(error, "cannot make the lock's directory " + missing.directory +
                         ": No such file or directory");
}

// Whatever the umask, what the lock makes has the modes it means, and the next start under an
// ordinary umask takes the lock again.
class UnderUmask : public TakeLock, public testing::WithParamInterface<mode_t> {};

TEST_P(UnderUmask, WhatIsMadeIsTheUsersOwnAndClosedToOthers) {
    const mode_t before = umask(GetParam());
    const std::string inRuntime = takeAndLetGo({inDir()});
    const std::string inOwn = takeAndLetGo({ownDirectory()});
    umask(before);
    EXPECT_EQ(inRuntime, inDir().path());
    EXPECT_EQ(inOwn, ownDirectory().path());
    EXPECT_EQ(modeOf(inDir().path()), 0600u);
    EXPECT_EQ(modeOf(ownDirectory().directory), 0700u);
    EXPECT_EQ(modeOf(ownDirectory().path()), 0600u);
    EXPECT_EQ(takeAndLetGo({inDir()}), inDir().path());
    EXPECT_EQ(takeAndLetGo({ownDirectory()}), ownDirectory().path());
}

INSTANTIATE_TEST_SUITE_P(Umasks, UnderUmask, testing::Values(0022, 0077, 0777, 0277, 0177, 0477),
                         [](const testing::TestParamInfo<mode_t>& info) {
                             char name[16];
                             std::snprintf(name, sizeof name, "Umask%04o", info.param);
                             return std::string(name);
                         });

// Left by an earlier build under such a umask: the user's own, closed to others, but without
// the owner's bits. They are given back.
struct MendCase {
    const char* name;
    bool ownDirectory;  // else the lock file in the runtime directory
    mode_t left;
};

class LeftWithoutItsOwnersBits : public TakeLock, public testing::WithParamInterface<MendCase> {};

TEST_P(LeftWithoutItsOwnersBits, IsGivenThemBack) {
    const MendCase c = GetParam();
    const LockPlace place = c.ownDirectory ? ownDirectory() : inDir();
    const std::string left = c.ownDirectory ? place.directory : place.path();
    if (c.ownDirectory) {
        ASSERT_EQ(mkdir(left.c_str(), 0700), 0);
    } else {
        std::ofstream(left).put('\n');
    }
    ASSERT_EQ(chmod(left.c_str(), c.left), 0);
    EXPECT_EQ(takeAndLetGo({place}), place.path());
    EXPECT_EQ(modeOf(left), c.ownDirectory ? 0700u : 0600u);
}

INSTANTIATE_TEST_SUITE_P(Cases, LeftWithoutItsOwnersBits,
                         testing::Values(MendCase{"DirectoryWithNoMode", true, 0},
                                         MendCase{"DirectoryReadOnly", true, 0500},
                                         MendCase{"LockFileWithNoMode", false, 0},
                                         MendCase{"LockFileReadOnly", false, 0400}),
                         [](const testing::TestParamInfo<MendCase>& info) {
                             return info.param.name;
                         });

constexpr uid_t NOBODY = 65534;

// What the tables below put at a path: each returns false where it cannot be made.
using Maker = std::function<bool(const std::string& path)>;

// An own directory of this mode (chmod, so that the umask does not take bits away).
Maker directoryOfMode(mode_t mode) {
    return [mode](const std::string& p) {
        return mkdir(p.c_str(), 0700) == 0 && chmod(p.c_str(), mode) == 0;
    };
}

// A directory of nobody's, which only root can make.
bool anotherUsersDirectory(const std::string& p) {
    return getuid() == 0 && mkdir(p.c_str(), 0700) == 0 && chown(p.c_str(), NOBODY, NOBODY) == 0;
}

bool regularFile(const std::string& p) {
    return std::ofstream(p).good();
}

// A symbolic link to an own directory beside it.
bool linkToAnOwnDirectory(const std::string& p) {
    return mkdir((p + ".target").c_str(), 0700) == 0 &&
           symlink((p + ".target").c_str(), p.c_str()) == 0;
}

// What may stand at $XDG_RUNTIME_DIR. Only a directory of the user's own that no one else can
// reach holds the lock; anything else is passed over for the user's own directory in the shared
// one. `make` gets the path and returns false where this machine does not let the test make it.
struct RuntimeCase {
    const char* name;
    Maker make;
    bool used;
    const char* named = "";  // what follows the path in $XDG_RUNTIME_DIR
};

const RuntimeCase RUNTIME_CASES[] = {
    {"OwnClosedToOthers", directoryOfMode(0700), true},
    {"OpenToOthers", directoryOfMode(0755), false},
    {"SharedAsTmpIs", directoryOfMode(01777), false},
    {"ClosedToItsOwnerToo", directoryOfMode(0500), false},
    {"AnotherUsers", anotherUsersDirectory, false},
    {"LinkToAnOwnDirectory", linkToAnOwnDirectory, false},
    {"LinkNamedWithATrailingSlash", linkToAnOwnDirectory, false, "/"},
    {"OwnNamedWithTrailingSlashes", directoryOfMode(0700), true, "//"},
    {"RegularFile", regularFile, false},
    {"Missing", [](const std::string&) { return true; }, false},
};

class RuntimeDirectory : public TakeLock, public testing::WithParamInterface<RuntimeCase> {};

TEST_P(RuntimeDirectory, HoldsTheLockOnlyIfNoOneElseCanReachIt) {
    const std::string runtime = dir + "/run";
    if (!GetParam().make(runtime)) {
        GTEST_SKIP() << "cannot make it here (another user's directory needs root)";
    }
    const std::string shared = dir + "/shared";
    ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
    const std::string named = runtime + GetParam().named;
    const std::vector<LockPlace> places =
        lockPlaces(named.c_str(), shared.c_str(), "Tarvokin", getuid());
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(takeAndLetGo(places), places[GetParam().used ? 0 : 1].path());
    if (!GetParam().used) {
        EXPECT_FALSE(std::filesystem::exists(runtime + "/Tarvokin.lock"))
            << "a lock file made in it";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RuntimeDirectory, testing::ValuesIn(RUNTIME_CASES),
                         [](const testing::TestParamInfo<RuntimeCase>& info) {
                             return info.param.name;
                         });

// What may already stand where the user's own lock directory goes. `make` gets its path and
// returns false where this machine does not let the test make it.
struct OwnDirectoryCase {
    const char* name;
    Maker make;
    const char* refusal;  // what the error says after the path
};

const OwnDirectoryCase OWN_DIRECTORY_CASES[] = {
    {"AnotherUsersDirectory", anotherUsersDirectory, " belongs to another user (uid 65534)"},
    {"OpenToOthers", directoryOfMode(0755), " is open to other users (mode 0755, not 0700)"},
    {"WritableByAll", directoryOfMode(01777), " is open to other users (mode 1777, not 0700)"},
    {"LinkToAnOwnDirectory", linkToAnOwnDirectory, " is a symbolic link, not a directory"},
    {"RegularFile", regularFile, " is a regular file, not a directory"},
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
    std::string taken;
    std::string error;
    EXPECT_EQ(takeLock({place}, fd, taken, error), LockResult::Failed);
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(error, place.directory + GetParam().refusal);
    EXPECT_FALSE(std::filesystem::exists(place.path())) << "a lock file made in it";
}

INSTANTIATE_TEST_SUITE_P(Cases, OwnLockDirectory, testing::ValuesIn(OWN_DIRECTORY_CASES),
                         [](const testing::TestParamInfo<OwnDirectoryCase>& info) {
                             return info.param.name;
                         });

}  // namespace
