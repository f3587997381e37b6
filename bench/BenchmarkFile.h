#pragma once

#include <map>
#include <string>

// One benchmark of a Google Benchmark JSON file: the time per iteration and the numeric fields
// that are not standard ones, its user counters among them.
struct BenchmarkRow {
    double realTimeNs = 0;
    std::map<std::string, double> counters;
};

// The benchmarks of a file written with --benchmark_out_format=json, by name; empty when the
// file cannot be read.
std::map<std::string, BenchmarkRow> readBenchmarkFile(const std::string& path);
