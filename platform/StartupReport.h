#pragma once

#include <string>

// The kit's start-up report, "Log.txt" in the working directory, written afresh at each start.
class StartupReport {
  public:
    // Adds "name: value" as one line.
    void add(const std::string& name, const std::string& value);

    // Writes the report over `path`. A file that cannot be written is left alone: the report
    // must never stop the program. False when it was not written.
    bool writeTo(const char* path) const;

  private:
    std::string text;
};

constexpr char STARTUP_REPORT_FILE[] = "Log.txt";
