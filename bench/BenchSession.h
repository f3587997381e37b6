#pragma once

#include <string>

#include "bench/ChildProcess.h"
#include "bench/PresentWatch.h"
#include "bench/XDriver.h"
#include "bench/XvfbServer.h"

// The programs under test.
struct Programs {
    std::string game;
    std::string reference;
};

// The window both programs open.
constexpr int WINDOW_WIDTH = 640;
constexpr int WINDOW_HEIGHT = 512;

// What every measurement needs: a private X server, the watch on its presents, the driver's
// connection, and a scratch directory for the programs (their working and lock directories),
// removed by the destructor.
class BenchSession {
  public:
    BenchSession() = default;
    ~BenchSession();
    BenchSession(const BenchSession&) = delete;
    BenchSession& operator=(const BenchSession&) = delete;

    bool start(std::string& error);

    // Options to run `program` with a working directory of its own named `name`.
    ChildOptions optionsFor(const std::string& program, const std::string& name) const;

    PresentWatch& watch() { return presents; }
    XDriver& driver() { return x; }

  private:
    std::string scratch;
    XvfbServer server;
    PresentWatch presents;
    XDriver x;
};
