/*
 * Checks that only regular files are opened as files. openRegularFile returns an OpenedFile whose
 * fd is -1 on refusal, with error holding errno or 0 and why holding the message. A path that is a
 * FIFO, directory, symbolic link, device or socket is refused by its kind with error 0, whatever
 * the flags. takeLock and StartupReport::writeTo are checked to pass on the same refusal text and
 * to write nothing through a link; each test works in its own temporary directory, removed
 * afterwards.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/RegularFile.h"
#include "platform/SingleCopyLock.h"
#include "platform/StartupReport.h"

namespace {

class Place : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array, not a
        // literal.
        char pattern[] = "/tmp/tarvokin-regular-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        path = dir + "/Tarvokin.lock";
    }
    void TearDown() override {
        // Only the socket test sets socketFd; the bound socket stays open until here.
        if (socketFd >= 0) {
            close(socketFd);
        }
        std::filesystem::remove_all(dir);
    }

    std::string dir;
    std::string path;
    int socketFd = -1;
};

// Something that is not a regular file, made at a path; false when this machine does not let
// the test make it.
struct Kind {
    const char* name;
    const char* described;
    std::function<bool(const std::string& path)> make;
};

bool makeSocket(int& fd, const std::string& path) {
    fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // At most size - 1 bytes are copied into the zeroed address, so sun_path stays terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

const Kind KINDS[] = {
    {"Fifo", "a FIFO", [](const std::string& p) { return mkfifo(p.c_str(), 0644) == 0; }},
    {"Directory", "a directory", [](const std::string& p) { return mkdir(p.c_str(), 0755) == 0; }},
    {"LinkToAFile", "a symbolic link",
     [](const std::string& p) {
         // The target holds kept, so a write through the link would show up as a changed first
         // line.
         std::ofstream(p + ".target") << "kept\n";
         return symlink((p + ".target").c_str(), p.c_str()) == 0;
     }},
    {"LinkToNothing", "a symbolic link",
     [](const std::string& p) { return symlink((p + ".nowhere").c_str(), p.c_str()) == 0; }},
    {"CharacterDevice", "a character device",
     [](const std::string& p) {
         // Making a device node may be refused here; then the case is skipped.
         return mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;  // as /dev/null
     }},
};

class NotARegularFile : public Place, public testing::WithParamInterface<Kind> {
  protected:
    // Makes the case's kind of file at `where`; skips the test where that cannot be done here.
    void make(const std::string& where) {
        // GTEST_SKIP only returns from this helper, so each test checks IsSkipped itself before
        // going on.
        if (!GetParam().make(where)) {
            GTEST_SKIP() << "cannot make " << GetParam().described
                         << " here: " << std::strerror(errno);
        }
    }
};

TEST_P(NotARegularFile, IsRefusedAtOnceByItsKind) {
    make(path);
    if (IsSkipped()) {
        return;
    }
    // Even with O_CREAT the refusal comes from the kind found at the path, not from a failed open,
    // which is why error stays 0.
    for (const int flags : {O_RDONLY | O_CREAT, O_RDONLY, O_WRONLY | O_CREAT}) {
        const OpenedFile file = openRegularFile(path, flags, 0644);
        EXPECT_EQ(file.fd, -1) << "flags " << flags;
        EXPECT_EQ(file.error, 0) << "flags " << flags;
        EXPECT_EQ(file.why, path + " is " + GetParam().described + ", not a regular file");
    }
}

TEST_P(NotARegularFile, IsNoLockAndTheRefusalNamesItsPathAndKind) {
    make(path);
    if (IsSkipped()) {
        return;
    }
    // Starts at 123 so the check below shows that takeLock sets it to -1 on failure.
    int fd = 123;
    std::string taken;
    std::string error;
    EXPECT_EQ(takeLock({{dir, "Tarvokin.lock", getuid(), false}}, fd, taken, error),
              LockResult::Failed);
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(error, path + " is " + GetParam().described + ", not a regular file");
}

TEST_P(NotARegularFile, TakesNoReportAndNothingIsWrittenThroughIt) {
    const std::string report = dir + "/Log.txt";
    make(report);
    if (IsSkipped()) {
        return;
    }
    StartupReport text;
    text.add("start", "now");
    std::string refusal;
    EXPECT_FALSE(text.writeTo(report.c_str(), &refusal));
    EXPECT_EQ(refusal, report + " is " + GetParam().described + ", not a regular file");
    // Only LinkToAFile makes the target, so only there is its content checked.
    if (std::filesystem::exists(report + ".target")) {
        std::ifstream target(report + ".target");
        std::string kept;
        std::getline(target, kept);
        EXPECT_EQ(kept, "kept") << "written through the link";
    }
    // For LinkToNothing, following the dangling link would have created the .nowhere file.
    EXPECT_FALSE(std::filesystem::exists(report + ".nowhere")) << "created through the link";
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotARegularFile, testing::ValuesIn(KINDS),
                         [](const testing::TestParamInfo<Kind>& info) { return info.param.name; });

// A socket is made apart from the table: it stays bound while the test runs.
TEST_F(Place, ASocketIsRefusedByItsKind) {
    ASSERT_TRUE(makeSocket(socketFd, path)) << std::strerror(errno);
    const OpenedFile file = openRegularFile(path, O_RDONLY | O_CREAT, 0644);
    EXPECT_EQ(file.fd, -1);
    EXPECT_EQ(file.why, path + " is a socket, not a regular file");
}

TEST_F(Place, ARegularFileIsOpenedCloseOnExec) {
    const OpenedFile created = openRegularFile(path, O_RDONLY | O_CREAT, 0644);
    ASSERT_GE(created.fd, 0) << created.why;
    // FD_CLOEXEC set means the descriptor is not passed on to programs started later.
    EXPECT_NE(fcntl(created.fd, F_GETFD) & FD_CLOEXEC, 0);
    close(created.fd);
    // A second open of the now existing file, without O_CREAT, must succeed as well.
    const OpenedFile existing = openRegularFile(path, O_RDONLY, 0);
    ASSERT_GE(existing.fd, 0) << existing.why;
    close(existing.fd);
}

TEST_F(Place, AFailedOpenKeepsItsErrno) {
    const std::string missing = dir + "/no/such/dir/Tarvokin.lock";
    // With the intermediate directories missing, the open fails with ENOENT, kept in error and
    // formatted as path: strerror in why.
    const OpenedFile file = openRegularFile(missing, O_RDONLY | O_CREAT, 0644);
    EXPECT_EQ(file.fd, -1);
    EXPECT_EQ(file.error, ENOENT);
    EXPECT_EQ(file.why, missing + ": " + std::strerror(ENOENT));
}

}  // namespace
