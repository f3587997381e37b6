/*
 * Reads a Google Benchmark JSON file without a JSON parser. Starting at the first '{' after the
 * "benchmarks" key, it takes each brace-delimited object and pulls its flat pairs with a regular
 * expression. It stores real_time converted to nanoseconds, plus every other unquoted numeric
 * field as a counter, keyed by the object's name.
 */
#include "bench/BenchmarkFile.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace {

// Any unit other than "us", "ms" or "s", "ns" included, scales by 1.
double nanosecondsPer(const std::string& unit) {
    if (unit == "us") {
        return 1e3;
    }
    if (unit == "ms") {
        return 1e6;
    }
    return unit == "s" ? 1e9 : 1;
}

std::string unquoted(const std::string& value) {
    // Drops the first and last characters only when the value starts with a quote; escapes inside
    // are left as written.
    return value.size() >= 2 && value.front() == '"' ? value.substr(1, value.size() - 2) : value;
}

// One benchmark's object: flat "key": value pairs, strings or numbers.
std::pair<std::string, BenchmarkRow> parseObject(const std::string& object) {
    static const std::regex PAIR(R"re("([^"]+)"\s*:\s*("(?:[^"\\]|\\.)*"|[-+0-9.eE]+))re");
    std::string name;
    std::string unit = "ns";
    double realTime = 0;
    BenchmarkRow row;
    for (auto pair = std::sregex_iterator(object.begin(), object.end(), PAIR);
         pair != std::sregex_iterator(); ++pair) {
        const std::string key = (*pair)[1];
        const std::string value = (*pair)[2];
        if (key == "name") {
            name = unquoted(value);
        } else if (key == "time_unit") {
            unit = unquoted(value);
        } else if (key == "real_time") {
            realTime = std::stod(value);
        } else if (value.front() != '"') {
            row.counters[key] = std::stod(value);
        }
    }
    // The unit is applied after the loop because the pairs may come in any order. For example,
    // real_time 2.5 with time_unit "ms" gives 2.5e6 ns.
    row.realTimeNs = realTime * nanosecondsPer(unit);
    return {name, row};
}

}  // namespace

std::map<std::string, BenchmarkRow> readBenchmarkFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string text = whole.str();
    // A missing file or a missing "benchmarks" key makes the first find return npos, so the loop
    // never runs and the map stays empty.
    std::map<std::string, BenchmarkRow> rows;
    // The objects of the "benchmarks" array hold no braces of their own.
    for (std::size_t open = text.find('{', text.find("\"benchmarks\"")); open != std::string::npos;
         open = text.find('{', open + 1)) {
        const std::size_t close = text.find('}', open);
        if (close == std::string::npos) {
            break;
        }
        // insert keeps the first row when two objects share a name.
        rows.insert(parseObject(text.substr(open, close - open + 1)));
        // The next search starts after this object's closing brace, skipping anything inside it.
        open = close;
    }
    return rows;
}
