#pragma once

#include <vector>

namespace trainer::bench {

// The middle and the spread of a series of measurements.
struct Summary {
    double median = 0;
    double lowerQuartile = 0;
    double upperQuartile = 0;
    double min = 0;
    double max = 0;
};

// Summarises `values`, which must not be empty. Quantiles are interpolated
// between neighbouring values.
Summary summarize(std::vector<double> values);

}  // namespace trainer::bench
