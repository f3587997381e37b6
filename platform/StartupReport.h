#pragma once

#include <string>

// The kit's start-up report, "Log.txt" in the working directory, written afresh at each start.
class StartupReport {
  public:
    // Adds "name: value" as one line.
    void add(const std::string& name, const std::string& value);

    // Writes the report over `path`. A file that cannot be written is left alone: the report
    // must never stop the program. False when it was not written. Only a regular file is
    // written, never through a symbolic link and never waiting (openRegularFile); when something
    // else is there, `refusal` (if given) says what.
    bool writeTo(const char* path, std::string* refusal = nullptr) const;

  private:
    std::string text;
};

constexpr char STARTUP_REPORT_FILE[] = "Log.txt";
