#include "bench/BenchSession.h"

#include <X11/Xlib.h>
#include <stdlib.h>

#include <filesystem>

namespace {

// Windows that go away while the driver looks at them are expected; they must not end it.
int ignoreXError(Display* /*display*/, XErrorEvent* /*error*/) {
    return 0;
}

}  // namespace

BenchSession::~BenchSession() {
    // Both connections go before the server does.
    x.close();
    presents.stop();
    server.stop();
    if (!scratch.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }
}

bool BenchSession::start(std::string& error) {
    char pattern[] = "/tmp/tarvokin-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        error = "cannot make a scratch directory under /tmp";
        return false;
    }
    scratch = pattern;
    std::filesystem::create_directories(scratch + "/runtime");
    XInitThreads();  // the watch reads its own connection on a thread of its own
    XSetErrorHandler(ignoreXError);
    return server.start(error) && presents.start(server.display(), error) &&
           x.open(server.display(), error);
}

GameOptions BenchSession::optionsFor(const std::string& program, const std::string& name) const {
    GameOptions options;
    options.program = program;
    options.display = server.display();
    options.workDir = scratch + "/" + name;
    options.runtimeDir = scratch + "/runtime";
    std::filesystem::create_directories(options.workDir);
    return options;
}
