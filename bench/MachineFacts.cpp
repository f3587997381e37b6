/*
 * Builds one-line descriptions of the machine from sysconf and the Linux /proc files. Any fact
 * that cannot be read shows as "unknown".
 */
#include "bench/MachineFacts.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace {

// The value of the first line of `path` that starts with `key`, after its colon.
std::string firstValue(const char* path, const std::string& key) {
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        // rfind(key, 0) is a prefix test. Blanks and tabs after the colon are stripped from the
        // value.
        if (line.rfind(key, 0) == 0 && line.find(':') != std::string::npos) {
            std::string value = line.substr(line.find(':') + 1);
            value.erase(0, value.find_first_not_of(" \t"));
            return value;
        }
    }
    return "unknown";
}

}  // namespace

std::string machineFacts() {
    const long cpus = sysconf(_SC_NPROCESSORS_ONLN);
    const std::string model = firstValue("/proc/cpuinfo", "model name");
    const std::string memory = firstValue("/proc/meminfo", "MemTotal");
    char gib[32] = "unknown";
    long kib = 0;
    // MemTotal is in kB. For example, "24641232 kB" reads as 24641232, and 24641232 / 1048576
    // gives "23.5 GiB".
    if (std::sscanf(memory.c_str(), "%ld", &kib) == 1) {
        std::snprintf(gib, sizeof gib, "%.1f GiB", kib / 1048576.0);
    }
    return std::to_string(cpus) + " CPUs (" + model + "), " + gib + " memory";
}

std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string minute;
    return in >> minute ? minute : "unknown";
}
