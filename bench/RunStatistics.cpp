/*
 * Sorts a private copy of the measurements once and reads every figure of the summary from that
 * order.
 */
#include "RunStatistics.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace trainer::bench {
namespace {

// The q-quantile (0..1) of sorted values.
double quantile(const std::vector<double>& sorted, double q)
{
    // Of four values, q = 0.25 gives place 0.75: a quarter of the first value plus three quarters
    // of the second.
    const double place = q * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(place));
    // With a single value this keeps the upper neighbour on index 0.
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double weight = place - static_cast<double>(below);
    return sorted[below] * (1 - weight) + sorted[above] * weight;
}

}  // namespace

Summary summarize(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    Summary summary;
    summary.median = quantile(values, 0.5);
    summary.lowerQuartile = quantile(values, 0.25);
    summary.upperQuartile = quantile(values, 0.75);
    summary.min = values.front();
    summary.max = values.back();
    return summary;
}

}  // namespace trainer::bench
