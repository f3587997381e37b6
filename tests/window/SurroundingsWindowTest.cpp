// The real program in surroundings that a user, a neighbour on a shared machine, a careless
// launcher or a tight limit can make: things in the places of its lock and its report, another
// user's copy or directory, a runtime directory open to others, a lock directory it may not
// write, a strict umask, few file descriptors, a standard error that nobody reads, closed
// standard descriptors (also without /dev/null), blocked quit signals, no fonts, a file-size
// limit, and little memory. Each case either plays (the title shows and closing the window ends it
// with 0) or is refused at once with exit code 1 and one line that names the cause. The program is
// judged once it has exited, or while it shows the title, which does not change.

#include "tests/window/GameWindow.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace {

constexpr Milliseconds EXIT_TIMEOUT = 20s;

enum class Outcome {
    Plays,         // shows the title; closing the window ends it with 0
    Refused,       // ends by itself with exit code 1
    LosesDisplay,  // shows the title; the server's end ends it with -1
};

class Surroundings;

struct Case {
    const char* name;
    // Prepares the surroundings and the options; false after a failure (or a skip).
    std::function<bool(Surroundings&, GameOptions&)> setup;
    Outcome outcome;
    // What stands on standard error: null where it is not seen (a broken pipe, a closed
    // descriptor, no room under the file-size limit), "" for nothing, else one line that holds
    // this.
    const char* line;
    // Plays: the signal that ends it; 0 to close its window.
    int quitBy = 0;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class Surroundings : public GameWindowTest, public testing::WithParamInterface<Case> {
  public:
    std::string runDir() const { return runtime.file("run"); }
    std::string inWork(const std::string& name) const { return work.file(name); }
    // Lets other users reach the directories of the case (but not write them).
    void letOthersIn() { chmod(runtime.path().c_str(), 0755); }
    std::string lockInRun() const { return runDir() + "/" + GAME_CAPTION + ".lock"; }
    // A temporary directory shared by all users, as /tmp is, for the lock's own directory: never
    // the machine's /tmp, which cases that run side by side would share.
    std::string privateTempDir(GameOptions& o) {
        const std::string shared = runtime.file("shared");
        if (!std::filesystem::exists(shared)) {
            std::filesystem::create_directory(shared);
            letOthersIn();
            chmod(shared.c_str(), 01777);
            o.extraEnvironment.emplace_back("TMPDIR", shared);
        }
        return shared;
    }
    // The same, in place of the runtime directory.
    std::string shareTempDir(GameOptions& o) {
        o.runtimeDir.clear();
        return privateTempDir(o);
    }
    // The user's own directory for the lock inside the shared one.
    static std::string ownSharedDirectory(const std::string& shared, uid_t user = getuid()) {
        return shared + "/" + GAME_CAPTION + "-" + std::to_string(user);
    }
    // Why the launcher cannot bind files over others here; empty where it can.
    static std::string whyNoMountNamespace() {
        const pid_t child = fork();
        if (child == 0) {
            const int kinds = getuid() == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS;
            _exit(unshare(kinds) == 0 ? 0 : errno);
        }
        int status = 0;
        waitpid(child, &status, 0);
        const int cause = WIFEXITED(status) ? WEXITSTATUS(status) : EINVAL;
        return cause == 0 ? "" : std::string("no mount namespace here: ") + std::strerror(cause);
    }
    bool skip(const std::string& why) {
        skipped = why;
        return false;
    }
    // An flock on `path`, as a neighbour's copy would hold it, until the case ends.
    bool holdLock(const std::string& path) {
        heldFd = open(path.c_str(), O_RDONLY | O_CREAT, 0644);
        return heldFd >= 0 && flock(heldFd, LOCK_EX | LOCK_NB) == 0;
    }
    // The window of `game` once it shows the title; 0 when it never does.
    Window titleWindow(GameProcess& game) {
        const Window window = client.windowOf(game.pid(), EXIT_TIMEOUT);
        if (window == 0 ||
            !waitUntil([&] { return showsTitle(client.screenshot(window)); }, EXIT_TIMEOUT)) {
            return 0;
        }
        return window;
    }
    // A whole run with `o`: the title, then closing the window ends it with 0.
    bool playOnce(const GameOptions& o) {
        GameProcess game(o);
        const Window window = titleWindow(game);
        if (window != 0) {
            client.requestClose(window);
        }
        if (window == 0 || game.waitExit(EXIT_TIMEOUT) != 0) {
            ADD_FAILURE() << "the first run does not play; stderr: " << game.errorOutput();
            return false;
        }
        return true;
    }
    std::string skipped = "needs root";

    bool bindSocket(const std::string& path) {
        socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        return socketFd >= 0 &&
               bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    // Another copy, started with `o`, once it shows the title.
    bool startFirstCopy(const GameOptions& o) {
        first = std::make_unique<GameProcess>(o);
        return waitForTitle(*first) != 0;
    }
    static void launched(GameOptions& o, const char* variable, const std::string& value) {
        o.program = TARVOKIN_LAUNCHER;
        o.extraEnvironment.emplace_back(variable, value);
    }

  protected:
    void TearDown() override {
        for (const int fd : {socketFd, heldFd}) {
            if (fd >= 0) {
                close(fd);
            }
        }
    }

    int socketFd = -1;
    int heldFd = -1;
    std::unique_ptr<GameProcess> first;
};

bool made(int result, const char* what) {
    if (result != 0) {
        ADD_FAILURE() << "cannot make " << what << ": " << std::strerror(errno);
    }
    return result == 0;
}

// Started by the launcher with one of its variables set.
std::function<bool(Surroundings&, GameOptions&)> launching(const char* variable,
                                                           const char* value) {
    return [=](Surroundings&, GameOptions& o) {
        Surroundings::launched(o, variable, value);
        return true;
    };
}

// Runs as nobody where the tests run as root (anyone else runs as themselves), with a shared
// temporary directory of the case's own for the lock, since nobody cannot reach root's runtime
// directory.
bool asAnotherUser(Surroundings& s, GameOptions& o) {
    Surroundings::launched(o, "LAUNCH_AS_OTHER_USER", "1");
    s.privateTempDir(o);
    return true;
}

constexpr uid_t NOBODY = 65534;

// The user the game runs as in asAnotherUser.
uid_t gamesUser() {
    return getuid() == 0 ? NOBODY : getuid();
}

// Hands a directory of the case to the game's user, and lets that user reach it.
bool giveToTheGamesUser(Surroundings& s, const std::string& path) {
    s.letOthersIn();
    return made(chown(path.c_str(), gamesUser(), gamesUser()), "a directory of the game's user");
}

// Started with `binds` ("<from>:<onto>,...") bound over the system's files; false, with the
// reason, where this machine gives no mount namespace.
bool binding(Surroundings& s, GameOptions& o, const std::string& binds) {
    const std::string why = Surroundings::whyNoMountNamespace();
    if (!why.empty()) {
        return s.skip(why);
    }
    Surroundings::launched(o, "LAUNCH_BIND", binds);
    return true;
}

// A fonts.conf that names no font directories, at `path`; only a cache directory beside it, of
// which fontconfig would otherwise warn.
bool writeEmptyFontConfiguration(const std::string& path) {
    const std::filesystem::path directory = std::filesystem::path(path).parent_path();
    std::filesystem::create_directories(directory);
    std::ofstream(path) << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>"
                        << (directory / "cache").string() << "</cachedir></fontconfig>\n";
    return std::filesystem::exists(path);
}

// Started with these of its standard descriptors closed ("012": all three), after `trigger` has
// made the surroundings in which a line is written on standard error.
bool closing(const char* descriptors, Surroundings& s, GameOptions& o,
             bool (*trigger)(Surroundings&, GameOptions&)) {
    Surroundings::launched(o, "LAUNCH_CLOSED_DESCRIPTORS", descriptors);
    return trigger(s, o);
}

// The kit's own line: the report cannot be written.
bool reportIsADirectory(Surroundings& s, GameOptions&) {
    return made(mkdir(s.inWork("Log.txt").c_str(), 0755), "a directory");
}

// Fontconfig's lines: a configuration that it cannot read (it then falls back on its own).
bool unreadableFontConfiguration(Surroundings&, GameOptions& o) {
    o.extraEnvironment.emplace_back("FONTCONFIG_FILE", "/dev/null");
    return true;
}

// A configuration that names no font directories: there are no fonts at all.
bool noFonts(Surroundings& s, GameOptions& o) {
    o.extraEnvironment.emplace_back("FONTCONFIG_FILE", s.inWork("fonts.conf"));
    return writeEmptyFontConfiguration(s.inWork("fonts.conf"));
}

// The system's own configuration, with every directory that it takes fonts from empty. Its
// caches are of the case's own too: fontconfig would put what it finds there in place of the
// machine's.
bool noFontsInstalled(Surroundings& s, GameOptions& o) {
    std::string binds;
    for (const char* hidden :
         {"/usr/share/fonts", "/usr/local/share/fonts", "/var/cache/fontconfig"}) {
        if (std::filesystem::is_directory(hidden)) {
            const std::string empty = s.inWork("empty" + std::to_string(binds.size()));
            std::filesystem::create_directory(empty);
            binds += (binds.empty() ? "" : ",") + empty + ":" + hidden;
        }
    }
    o.extraEnvironment.emplace_back("XDG_CACHE_HOME", s.inWork("cache"));
    return binding(s, o, binds);
}

// Where nothing but a file of mode 0000 stands at /dev/null.
bool unopenableNullDevice(Surroundings& s, GameOptions& o) {
    const std::string sealed = s.inWork("sealed");
    std::ofstream(sealed).put('\n');
    return made(chmod(sealed.c_str(), 0), "a file of mode 0000") &&
           binding(s, o, sealed + ":/dev/null") && asAnotherUser(s, o);
}

const Case CASES[] = {
    {"LockIsAFifo",
     [](Surroundings& s, GameOptions&) {
         return made(mkfifo(s.lockInRun().c_str(), 0644), "a FIFO");
     },
     Outcome::Refused, "Tarvokin.lock is a FIFO"},
    {"LockIsASocket",
     [](Surroundings& s, GameOptions&) {
         return made(s.bindSocket(s.lockInRun()) ? 0 : -1, "a socket");
     },
     Outcome::Refused, "Tarvokin.lock is a socket"},
    {"LockIsADirectory",
     [](Surroundings& s, GameOptions&) {
         return made(mkdir(s.lockInRun().c_str(), 0755), "a directory");
     },
     Outcome::Refused, "Tarvokin.lock is a directory"},
    {"LockIsALink",
     [](Surroundings& s, GameOptions&) {
         std::ofstream(s.inWork("elsewhere")) << "kept\n";
         return made(symlink(s.inWork("elsewhere").c_str(), s.lockInRun().c_str()), "a link");
     },
     Outcome::Refused, "Tarvokin.lock is a symbolic link"},
    {"SharedLockIsAFifo",
     [](Surroundings& s, GameOptions& o) {
         const std::string own = Surroundings::ownSharedDirectory(s.shareTempDir(o));
         return made(mkdir(own.c_str(), 0700), "a directory") &&
                made(mkfifo((own + "/" + GAME_CAPTION + ".lock").c_str(), 0644), "a FIFO");
     },
     Outcome::Refused, "lock is a FIFO"},
    {"AnotherUsersDirectoryInTheLocksPlace",
     [](Surroundings& s, GameOptions& o) {
         if (getuid() != 0) {
             return false;  // skipped in the test: only root can give a directory away
         }
         const std::string own = Surroundings::ownSharedDirectory(s.shareTempDir(o));
         return made(mkdir(own.c_str(), 0700), "a directory") &&
                made(chown(own.c_str(), NOBODY, NOBODY), "another user's directory");
     },
     Outcome::Refused, "-0 belongs to another user (uid 65534)"},
    {"SameUsersCopyInTheSharedDirectory",
     [](Surroundings& s, GameOptions& o) {
         s.shareTempDir(o);
         return s.startFirstCopy(o);
     },
     Outcome::Refused, "another copy is already running"},
    {"AnotherUsersCopyInTheSharedDirectory",
     [](Surroundings& s, GameOptions& o) {
         if (getuid() != 0) {
             return false;  // skipped in the test: only root can start a copy as another user
         }
         s.shareTempDir(o);
         if (!s.startFirstCopy(o)) {
             return false;
         }
         return asAnotherUser(s, o);
     },
     Outcome::Plays, ""},
    {"SharedDirectoryNotWritable",
     [](Surroundings& s, GameOptions& o) {
         if (getuid() != 0) {
             return false;  // skipped in the test: anyone else can write a directory of their own
         }
         const std::string shared = s.privateTempDir(o);
         chmod(shared.c_str(), 0755);
         return asAnotherUser(s, o);
     },
     Outcome::Refused, "cannot make the lock's directory "},
    {"AnotherUsersClosedDirectoryInTheLocksPlace",
     [](Surroundings& s, GameOptions& o) {
         if (getuid() != 0) {
             return false;  // skipped in the test: only root can start a copy as another user
         }
         const std::string own = Surroundings::ownSharedDirectory(s.shareTempDir(o), NOBODY);
         return made(mkdir(own.c_str(), 0700), "a directory") && asAnotherUser(s, o);
     },
     Outcome::Refused, "-65534 belongs to another user (uid 0)"},
    // A runtime directory that all may write, as /tmp, where a neighbour holds a lock file of
    // the game's name: the lock is taken in the user's own directory instead.
    {"RuntimeDirectoryOpenToAllWithANeighboursLock",
     [](Surroundings& s, GameOptions& o) {
         s.privateTempDir(o);
         return made(chmod(s.runDir().c_str(), 01777), "a directory open to all") &&
                made(s.holdLock(s.lockInRun()) ? 0 : -1, "a held lock");
     },
     Outcome::Plays, ""},
    // A umask that masks the owner's bits leaves nothing that refuses the next start.
    {"StrictUmaskThenAnotherInTheRuntimeDirectory",
     [](Surroundings& s, GameOptions& o) {
         if (!giveToTheGamesUser(s, s.runDir()) || !asAnotherUser(s, o)) {
             return false;
         }
         GameOptions first = o;
         Surroundings::launched(first, "LAUNCH_UMASK", "0777");
         return s.playOnce(first);
     },
     Outcome::Plays, ""},
    {"StrictUmasksInTheSharedDirectory",
     [](Surroundings& s, GameOptions& o) {
         s.shareTempDir(o);
         asAnotherUser(s, o);
         GameOptions first = o;
         Surroundings::launched(first, "LAUNCH_UMASK", "0777");
         Surroundings::launched(o, "LAUNCH_UMASK", "0277");
         return s.playOnce(first);
     },
     Outcome::Plays, ""},
    {"ReportIsAFifo",
     [](Surroundings& s, GameOptions&) {
         return made(mkfifo(s.inWork("Log.txt").c_str(), 0644), "a FIFO");
     },
     Outcome::Plays, "Log.txt is a FIFO"},
    {"ReportIsALink",
     [](Surroundings& s, GameOptions&) {
         std::ofstream(s.inWork("elsewhere")) << "kept\n";
         return made(symlink(s.inWork("elsewhere").c_str(), s.inWork("Log.txt").c_str()), "a link");
     },
     Outcome::Plays, "Log.txt is a symbolic link"},
    {"ReportIsADirectory",
     [](Surroundings& s, GameOptions&) {
         return made(mkdir(s.inWork("Log.txt").c_str(), 0755), "a directory");
     },
     Outcome::Plays, "Log.txt is a directory"},
    {"SixFileDescriptors", launching("LAUNCH_OPEN_FILES", "6"), Outcome::Refused,
     "out of file descriptors"},
    {"BrokenStderrWithoutADisplay",
     [](Surroundings&, GameOptions& o) {
         o.display.clear();
         Surroundings::launched(o, "LAUNCH_BROKEN_STDERR", "1");
         return true;
     },
     Outcome::Refused, nullptr},
    {"BrokenStderrWithALibrarysWarning",
     [](Surroundings& s, GameOptions& o) {
         // The system's configuration, and an element that fontconfig warns about.
         std::ofstream(s.inWork("fonts.conf"))
             << "<?xml version=\"1.0\"?>\n<fontconfig><include>/etc/fonts/fonts.conf</include>"
                "<no-such-element/></fontconfig>\n";
         o.extraEnvironment.emplace_back("FONTCONFIG_FILE", s.inWork("fonts.conf"));
         Surroundings::launched(o, "LAUNCH_BROKEN_STDERR", "1");
         return true;
     },
     Outcome::Plays, nullptr},
    {"BrokenStderrWhenTheDisplayIsLost", launching("LAUNCH_BROKEN_STDERR", "1"),
     Outcome::LosesDisplay, nullptr},
    // Without their own standard descriptors, the first files opened would take their numbers,
    // and the lines would go into the lock or the connection to the X server.
    {"AllStandardClosedWithTheKitsLine",
     [](Surroundings& s, GameOptions& o) { return closing("012", s, o, reportIsADirectory); },
     Outcome::Plays, nullptr},
    {"AllStandardClosedWithALibrarysLines",
     [](Surroundings& s, GameOptions& o) {
         return closing("012", s, o, unreadableFontConfiguration);
     },
     Outcome::Plays, nullptr},
    {"AllStandardClosedWithoutFonts",
     [](Surroundings& s, GameOptions& o) { return closing("012", s, o, noFonts); },
     Outcome::Refused, nullptr},
    {"OutputAndErrorClosedWithTheKitsLine",
     [](Surroundings& s, GameOptions& o) { return closing("12", s, o, reportIsADirectory); },
     Outcome::Plays, nullptr},
    {"InputAndErrorClosedWithTheKitsLine",
     [](Surroundings& s, GameOptions& o) { return closing("02", s, o, reportIsADirectory); },
     Outcome::Plays, nullptr},
    {"ErrorClosedWithTheKitsLine",
     [](Surroundings& s, GameOptions& o) { return closing("2", s, o, reportIsADirectory); },
     Outcome::Plays, nullptr},
    {"InputAndOutputClosedWithTheKitsLine",
     [](Surroundings& s, GameOptions& o) { return closing("01", s, o, reportIsADirectory); },
     Outcome::Plays, "Log.txt is a directory"},
    // Nothing to take the numbers of closed standard descriptors but pipes.
    {"AllStandardClosedWithoutTheNullDevice",
     [](Surroundings& s, GameOptions& o) {
         chmod(s.inWork("").c_str(), 0777);  // for the report, which the game's user cannot write
         return closing("012", s, o, reportIsADirectory) && unopenableNullDevice(s, o);
     },
     Outcome::Plays, nullptr},
    // Quit signals blocked by the launcher still end the game.
    {"TerminateBlockedByTheLauncher", launching("LAUNCH_BLOCKED_SIGNALS", "1"), Outcome::Plays, "",
     SIGTERM},
    {"InterruptBlockedByTheLauncher", launching("LAUNCH_BLOCKED_SIGNALS", "1"), Outcome::Plays, "",
     SIGINT},
    {"NoFontsAtAll", noFonts, Outcome::Refused,
     "fontconfig lists no fonts at all (check its configuration, FONTCONFIG_FILE=/"},
    {"NoFontsInTheConfigurationOfFontconfigPath",
     [](Surroundings& s, GameOptions& o) {
         o.extraEnvironment.emplace_back("FONTCONFIG_PATH", s.inWork("conf"));
         return writeEmptyFontConfiguration(s.inWork("conf/fonts.conf"));
     },
     Outcome::Refused,
     "fontconfig lists no fonts at all (check its configuration, FONTCONFIG_PATH=/"},
    {"NoFontsInTheConfigurationOfASysroot",
     [](Surroundings& s, GameOptions& o) {
         o.extraEnvironment.emplace_back("FONTCONFIG_SYSROOT", s.inWork("root"));
         return writeEmptyFontConfiguration(s.inWork("root/etc/fonts/fonts.conf"));
     },
     Outcome::Refused,
     "fontconfig lists no fonts at all (check its configuration, FONTCONFIG_SYSROOT=/"},
    {"NoFontsInstalled", noFontsInstalled, Outcome::Refused,
     "no usable Japanese font: no fonts are installed (install the package fonts-ipafont-gothic)"},
    // Under a file-size limit the report is cut or not written, and the game plays.
    {"NoRoomForTheReport", launching("LAUNCH_FILE_SIZE", "0"), Outcome::Plays, nullptr},
    {"RoomForTenBytesOfTheReport", launching("LAUNCH_FILE_SIZE", "10"), Outcome::Plays, nullptr},
};

TEST_P(Surroundings, PlayOrAreRefusedWithACause) {
    const Case& c = GetParam();
    GameOptions o = options();
    if (!c.setup(*this, o)) {
        if (!HasFailure()) {
            GTEST_SKIP() << skipped;
        }
        return;
    }
    GameProcess game(o);
    if (c.outcome == Outcome::Refused) {
        ASSERT_EQ(game.waitExit(EXIT_TIMEOUT), 1) << game.errorOutput();
        EXPECT_EQ(client.windowOf(game.pid(), 0ms), 0u) << "a window";
    } else {
        const Window window = titleWindow(game);
        ASSERT_NE(window, 0u) << "no title; stderr: " << game.errorOutput();
        if (c.outcome == Outcome::Plays && c.quitBy != 0) {
            game.signal(c.quitBy);
            EXPECT_EQ(game.waitExit(EXIT_TIMEOUT), 0) << game.errorOutput();
        } else if (c.outcome == Outcome::Plays) {
            client.requestClose(window);
            EXPECT_EQ(game.waitExit(EXIT_TIMEOUT), 0) << game.errorOutput();
        } else {
            presents.stop();
            client.close();
            server.stop();
            EXPECT_EQ(game.waitExit(EXIT_TIMEOUT), 255);
        }
    }
    if (c.line == nullptr) {
        EXPECT_EQ(game.errorOutput(), "") << "standard error was not to be seen";
    } else if (c.line[0] == '\0') {
        EXPECT_EQ(game.errorOutput(), "");
    } else {
        const std::string error = game.errorOutput();
        EXPECT_EQ(countLines(error), 1) << error;
        EXPECT_NE(error.find(c.line), std::string::npos) << error;
    }
    if (first != nullptr) {
        EXPECT_TRUE(first->running()) << "the first copy";
    }
    if (std::filesystem::exists(work.file("elsewhere"))) {
        EXPECT_EQ(readFile(work.file("elsewhere")), "kept\n") << "written through the link";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Surroundings, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// One run under an address-space limit: its exit code, or 0 once it has shown the title and
// been closed; none when it did neither.
struct LimitedRun {
    std::size_t limit;
    std::optional<int> code;
    bool played = false;
    std::string error;
};

class LittleMemory : public GameWindowTest {
  protected:
    LimitedRun runWithin(std::size_t bytes) {
        GameOptions o = options();
        Surroundings::launched(o, "LAUNCH_ADDRESS_SPACE", std::to_string(bytes));
        LimitedRun run{bytes, std::nullopt, false, ""};
        GameProcess game(o);
        Window window = 0;
        waitUntil(
            [&] {
                if (game.waitExit(0ms)) {
                    return true;
                }
                window = client.windowOf(game.pid(), 0ms);
                return window != 0 && showsTitle(client.screenshot(window));
            },
            EXIT_TIMEOUT);
        if (!game.waitExit(0ms) && window != 0) {
            client.requestClose(window);
            run.played = true;
        }
        run.code = game.waitExit(EXIT_TIMEOUT);
        run.error = game.errorOutput();
        return run;
    }
};

std::string lastLine(const std::string& text) {
    const std::size_t end = text.empty() || text.back() != '\n' ? text.size() : text.size() - 1;
    const std::size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
    return text.substr(start == std::string::npos ? 0 : start + 1, end - (start + 1));
}

constexpr std::size_t MIB = 1024 * 1024;

// Where the start runs out of memory depends on the machine's libraries, so the limits are
// searched: in steps of 2 MiB up to the first at which the program plays, then in steps of
// 256 KiB over the 8 MiB below it. Below the band the dynamic loader fails; within it the start
// must fail as the kit's own start fails, never end on an uncaught exception.
TEST_F(LittleMemory, AStartThatRunsOutOfMemoryIsAFailedStartThatSaysSo) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves far more address space than any such limit";
#endif
    std::size_t plays = 0;
    for (std::size_t limit = 8 * MIB; limit <= 512 * MIB && plays == 0; limit += 2 * MIB) {
        const LimitedRun run = runWithin(limit);
        ASSERT_TRUE(run.code) << "still running under " << limit / MIB << " MiB";
        plays = run.played && *run.code == 0 ? limit : 0;
    }
    ASSERT_NE(plays, 0u) << "never plays under a limit up to 512 MiB";

    int outOfMemory = 0;
    for (std::size_t limit = plays - 8 * MIB; limit < plays; limit += MIB / 4) {
        const LimitedRun run = runWithin(limit);
        ASSERT_TRUE(run.code) << "still running under " << limit / 1024 << " KiB";
        const std::string last = lastLine(run.error);
        std::printf("%7zu KiB: exit %3d%s  %s\n", limit / 1024, *run.code,
                    run.played ? " after the title" : "", last.c_str());
        EXPECT_EQ(run.error.find("terminate called"), std::string::npos)
            << limit / 1024 << " KiB: " << run.error;
        if (*run.code == 1) {
            EXPECT_EQ(last.rfind("tarvokin: ", 0), 0u) << limit / 1024 << " KiB: " << run.error;
        }
        if (*run.code == 1 && countLines(run.error) == 1 &&
            last.find("tarvokin: out of memory while ") == 0) {
            ++outOfMemory;
        }
    }
    EXPECT_GT(outOfMemory, 0) << "no limit makes the start fail with an out-of-memory line";
}

}  // namespace
