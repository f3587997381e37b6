#pragma once

#include <string>

// Keeps what is written to the standard error while it lives instead of showing it. Xlib writes
// a server's refusal there by itself, which would break a failed start's report of one line.
// Where no capture can be set up, the standard error stays as it is.
class StderrCapture {
  public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Shows the standard error again; what was written to it meanwhile.
    std::string release();

  private:
    int saved = -1;
    int kept = -1;
};
