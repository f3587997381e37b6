#pragma once

#include <string>

#include "bench/Timing.h"
#include "xdriver/GameProcess.h"
#include "xdriver/PresentWatch.h"
#include "xdriver/XClient.h"
#include "xdriver/Xvfb.h"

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
    GameOptions optionsFor(const std::string& program, const std::string& name) const;

    PresentWatch& watch() { return presents; }
    XClient& driver() { return x; }

  private:
    std::string scratch;
    Xvfb server;
    PresentWatch presents;
    XClient x;
};
