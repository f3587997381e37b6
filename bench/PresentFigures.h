#pragma once

#include <vector>

#include "bench/Timing.h"

// The pace of the presents within one phase.
struct PresentFigures {
    int presents = 0;
    double perSecond = 0;  // presents in the phase over its exact length
    double medianMs = 0;   // of the intervals between consecutive presents
    double p99Ms = 0;
    double longestMs = 0;
};

// `times` are the presents in [from, to), in order.
PresentFigures presentFigures(const std::vector<TimePoint>& times, TimePoint from, TimePoint to);

// The nearest-rank percentile (0 < fraction <= 1) of `values`; 0 for none.
double percentile(std::vector<double> values, double fraction);

// The median of `values`; 0 for none.
double median(std::vector<double> values);
