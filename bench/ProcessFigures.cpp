#include "bench/ProcessFigures.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "xdriver/TempDir.h"

namespace {

// The fields of /proc/PID/stat after the command name, which may itself hold spaces: the first
// of them is field 3 (the state).
std::vector<std::string> fieldsAfterName(const std::string& stat) {
    std::vector<std::string> fields;
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) {
        return fields;
    }
    std::istringstream in(stat.substr(close + 1));
    for (std::string field; in >> field;) {
        fields.push_back(field);
    }
    return fields;
}

// The number after "NAME:" in a status file; -1 where there is no such line.
long statusField(const std::string& status, const std::string& name) {
    std::istringstream in(status);
    const std::string key = name + ":";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key, 0) == 0) {
            return std::stol(line.substr(key.size()));
        }
    }
    return -1;
}

constexpr std::size_t UTIME_AFTER_NAME = 11;  // field 14
constexpr std::size_t STIME_AFTER_NAME = 12;  // field 15

}  // namespace

double cpuSeconds(pid_t pid) {
    const std::vector<std::string> fields =
        fieldsAfterName(readFile("/proc/" + std::to_string(pid) + "/stat"));
    if (fields.size() <= STIME_AFTER_NAME) {
        return -1;
    }
    const double ticks = std::stod(fields[UTIME_AFTER_NAME]) + std::stod(fields[STIME_AFTER_NAME]);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double scheduledSeconds(pid_t pid) {
    double nanoseconds = 0;
    std::error_code error;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::istringstream in(readFile(task.path().string() + "/schedstat"));
        double onCpu = 0;
        if (in >> onCpu) {
            nanoseconds += onCpu;
        }
    }
    return nanoseconds / 1e9;
}

long contextSwitches(pid_t pid) {
    long switches = 0;
    std::error_code error;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        const std::string status = readFile(task.path().string() + "/status");
        // A thread that ends between the listing and the read has nothing left to count.
        switches += std::max(0L, statusField(status, "voluntary_ctxt_switches")) +
                    std::max(0L, statusField(status, "nonvoluntary_ctxt_switches"));
    }
    return switches;
}

long peakResidentKiB(pid_t pid) {
    return statusField(readFile("/proc/" + std::to_string(pid) + "/status"), "VmHWM");
}
