#include "bench/PresentFigures.h"

#include <algorithm>
#include <cmath>

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * values.size()));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// A window of whole seconds holds the same number of presents wherever it starts, as long as
// the pace repeats every second, so the count over the phase's exact length needs no correction.
PresentFigures presentFigures(const std::vector<TimePoint>& times, TimePoint from, TimePoint to) {
    PresentFigures figures;
    figures.presents = static_cast<int>(times.size());
    figures.perSecond = figures.presents / secondsBetween(from, to);
    std::vector<double> intervals;
    for (std::size_t i = 1; i < times.size(); ++i) {
        intervals.push_back(millisecondsBetween(times[i - 1], times[i]));
    }
    figures.medianMs = median(intervals);
    figures.p99Ms = percentile(intervals, 0.99);
    figures.longestMs =
        intervals.empty() ? 0 : *std::max_element(intervals.begin(), intervals.end());
    return figures;
}
